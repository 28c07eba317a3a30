// The accident form driven as a clerk drives it: the proposed numbers, the checks of a new and of a
// stored accident, the amounts with their cents, the stored sheet's preview, the refresh of the accident
// list on closing, and the vehicle picker writing into the form, on both back-ends.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "list_frame.h"
#include "mishap_fixture.h"
#include "pdf_text.h"
#include "w_find_cp_accecs.h"
#include "w_shigu_dengji.h"
#include "window/graphics.h"

namespace mishap_test {
namespace {

using Form = w_shigu_dengji;

// Binds the shared fixture to one window and one table, so the tests below name neither.
class AccidentForm : public MishapTest {
  protected:
    // An empty key opens the form for a new accident, with one row and a proposed number; a stored
    // 事故编号 opens that accident for change.
    Form* form(const std::string& key = "") { return open<Form>("w_shigu_dengji", key); }
    // The base call has to be qualified, because this one-argument overload hides the base's
    // count. The text is a raw SQL condition, so "1 = 1" counts the whole table.
    long count(const std::string& where) { return MishapTest::count("T_事故登记", where); }
};

// The proposal is the highest whole number plus one, padded with zeros to at least five digits.
// With "7" and "00012" stored, 12 + 1 gives "00013"; comparing as text would rank "7" highest and
// give "00008". "A0099" is passed over, so 41 leads to "00042".
TEST_F(AccidentForm, NumbersSkipWhatIsNoWholeNumberAndGrowPastFiveDigits) {
    struct Case {
        const char* name;
        std::vector<const char*> stored;
        const char* next;
    };
    for (const Case& c :
         {Case{"empty register", {}, "00001"}, Case{"numeric, not textual, highest", {"7", "00012"}, "00013"},
          Case{"a letter in one number", {"00041", "A0099"}, "00042"},
          Case{"past five digits", {"99999"}, "100000"}}) {
        SCOPED_TRACE(c.name);
        // The cases share the test's database, so the table is emptied first and each case's list
        // is the whole register.
        ASSERT_GE(db().execute("delete from T_事故登记"), 0);
        for (const char* n : c.stored)
            ASSERT_EQ(db().execute("insert into T_事故登记 (事故编号) values (:n)", {vt::Value(n)}), 0);
        // The rows must be in place before the form opens, since the number is already proposed in
        // the fresh row.
        ASSERT_EQ(db().commit(), 0);
        Form* w = form();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->dw_1->getItem(1, "事故编号").toString(), c.next);
        // The form is closed and its pending events are run within the loop, so the next case
        // opens a new one and gets a newly computed number.
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
}

TEST_F(AccidentForm, RegistersAnAccidentWithCentsAndStartsTheNext) {
    Form* w = form();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "车辆事故登记管理");
    EXPECT_EQ(w->st_3->text(), Form::kAddCaption);
    EXPECT_FALSE(w->cb_1->visible());
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "事故编号").toString(), "00001");
    EXPECT_EQ(type(w->dw_1, 1, "车辆牌号", "湘A00001"), 1);
    EXPECT_EQ(type(w->dw_1, 1, "事故时间", "2026-03-01"), 1);
    // Four decimals are typed on purpose: the stored amount has to equal 1234.5678 below, so
    // rounding to cents on the way to the table would fail the count.
    EXPECT_EQ(type(w->dw_1, 1, "理赔金额", "1234.5678"), 1);
    EXPECT_EQ(type(w->dw_1, 1, "公司垫付金额", "300.25"), 1);
    EXPECT_EQ(type(w->dw_1, 1, "责任比例", "95%"), 1);
    screenshot(*w, "w_shigu_dengji");
    const auto box = click(w->cb_3);
    EXPECT_EQ(box.title, "数据");
    EXPECT_EQ(box.text, "数据保存成功！");
    // The fields left untouched have to arrive as null, not as empty text, which the two "is null"
    // conditions pin down.
    EXPECT_EQ(count("事故编号 = '00001' and 车辆牌号 = '湘A00001' and 理赔金额 = 1234.5678 and "
                    "公司垫付金额 = 300.25 and 责任比例 = '95%' and 司机性别 is null and 事故原因 is null"),
              1);
    // A successful save leaves one fresh row: the plate is null again and the number has moved
    // from 00001 to 00002, as the saved accident now counts as the highest.
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_TRUE(w->dw_1->getItem(1, "车辆牌号").isNull());
    EXPECT_EQ(w->dw_1->getItem(1, "事故编号").toString(), "00002");
}

TEST_F(AccidentForm, ANumberTakenMeanwhileIsReplacedByTheNextFreeOne) {
    Form* w = form();
    ASSERT_TRUE(w);
    // The form has already proposed 00001 when this row takes it. Since the clerk did not type the
    // number, saving moves on to 00002 without a message; a typed number that is in use is
    // refused, as the next test shows.
    store("insert into T_事故登记 (事故编号, 车辆牌号) values ('00001', '湘B00002')");
    type(w->dw_1, 1, "车辆牌号", "湘A00001");
    EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
    EXPECT_EQ(count("事故编号 = '00002' and 车辆牌号 = '湘A00001'"), 1);
}

TEST_F(AccidentForm, ANewAccidentIsCheckedInOrder) {
    // Only the third case collides with this row; the first two use the free number 00009, so
    // their messages can come from the plate alone.
    store("insert into T_事故登记 (事故编号, 车辆牌号) values ('00005', '湘A00001')");
    struct Case {
        const char* name;
        const char* number;
        const char* plate;
        const char* message;
    };
    // An empty plate is also an unregistered one, so the first message proves that the empty check
    // comes before the lookup. The last case has a registered plate and gets as far as the number,
    // where " 00005 " must match the stored 00005 despite its blanks.
    for (const Case& c : {Case{"no plate", "00009", "", "车牌号码不能为空，请填写<车辆牌号>再登记!....."},
                          Case{"plate not registered", "00009", "湘Z99999",
                               "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!....."},
                          Case{"number in use, blanks around it", " 00005 ", "湘A00001",
                               "<登记编号>数据重复，请重新输入!....."}}) {
        SCOPED_TRACE(c.name);
        Form* w = form();
        ASSERT_TRUE(w);
        type(w->dw_1, 1, "事故编号", c.number);
        type(w->dw_1, 1, "车辆牌号", c.plate);
        const auto box = click(w->cb_3);
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.text, c.message);
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
    // A cancelled vehicle's plate is registered; an empty number is stored as none.
    Form* w = form();
    type(w->dw_1, 1, "事故编号", "  ");
    type(w->dw_1, 1, "车辆牌号", "湘A00003");
    EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
    // The condition accepts null, empty text and blanks alike, so it holds however a back-end
    // keeps an empty number.
    EXPECT_EQ(count("车辆牌号 = '湘A00003' and coalesce(ltrim(rtrim(事故编号)), '') = ''"), 1);
    // The two rows are the one stored at the start and the one just saved; the three refused cases
    // have added nothing.
    EXPECT_EQ(count("1 = 1"), 2);
}

TEST_F(AccidentForm, AStoredAccidentNeedsItsNumberAndKeepsItFree) {
    store("insert into T_事故登记 (事故编号, 车辆牌号) values ('00001', '湘A00001')");
    store("insert into T_事故登记 (事故编号, 车辆牌号) values ('00002', '湘A00001')");
    // The list is opened before the form so that it holds the old rows, which lets the end of the
    // test tell a refreshed list from a stale one.
    auto* list = vt::Open("w_shigu_dengji_view").as<list_frame>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->dw_1->rowCount(), 2);
    Form* w = form("00001");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->st_3->text(), Form::kModifyCaption);
    EXPECT_TRUE(w->cb_1->visible());
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    // Each entry gets past the check that stopped the one before: an empty number, then 00002,
    // which the other accident holds, then the free 00003. The same form stays open throughout, so
    // a refusal must leave it usable.
    type(w->dw_1, 1, "事故编号", "");
    auto box = click(w->cb_3);
    EXPECT_EQ(box.title, "提醒");
    EXPECT_EQ(box.text, "事故编号不能为空！");
    type(w->dw_1, 1, "事故编号", "00002");
    EXPECT_EQ(click(w->cb_3).text, "<登记编号>数据重复，请重新输入!.....");
    type(w->dw_1, 1, "事故编号", "00003");
    type(w->dw_1, 1, "车辆牌号", "湘Z99999");  // a stored accident's plate is not looked up
    EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
    EXPECT_EQ(count("事故编号 = '00003' and 车辆牌号 = '湘Z99999'"), 1);
    // Closing a form opened on a stored accident reads the open accident list again.
    EXPECT_EQ(list->dw_1->find("事故编号 = '00003'", 1, 2), 0) << "not before the form closes";
    vt::test::closeDiscarding(w);
    vt::test::drain();
    EXPECT_GT(list->dw_1->find("事故编号 = '00003'", 1, 2), 0);
}

TEST_F(AccidentForm, AnImpossibleDateIsRefusedWithItsColumnNumber) {
    Form* w = form();
    ASSERT_TRUE(w);
    const vt::Value before = w->dw_1->getItem(1, "事故时间");
    // The answer is queued before typing because the message box opens while the keys are still
    // being handled.
    dialogs_->answerMessageBox(1);
    // Refused at the key that makes it none (the 13th month): the field keeps what it held.
    type(w->dw_1, 1, "事故时间", "2026-13-01");
    // This has to hold before the last shown box is read for its title and text.
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "数据类型不匹配");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "请在数据窗口第5列输入正确的格式!");
    EXPECT_EQ(w->dw_1->getItem(1, "事故时间"), before);
}

TEST_F(AccidentForm, LeavingAsksAndYesRunsTheChecks) {
    Form* w = form();
    ASSERT_TRUE(w);
    // The proposed number is nothing the clerk typed: leaving asks nothing.
    click(w->cb_2, {});
    vt::test::drain();
    EXPECT_EQ(vt::openInstance("w_shigu_dengji"), nullptr);

    w = form();
    type(w->dw_1, 1, "事故地点", "城东路口");
    // Cancel keeps the form; Yes runs the checks and stays open when they refuse.
    click(w->cb_2, {3});
    EXPECT_NE(vt::openInstance("w_shigu_dengji"), nullptr);
    // Two boxes follow one another here: the first 1 says Yes to saving, the second closes the
    // refusal about the missing plate, whose text is the one returned.
    const auto box = click(w->cb_2, {1, 1});
    EXPECT_EQ(box.text, "车牌号码不能为空，请填写<车辆牌号>再登记!.....");
    EXPECT_NE(vt::openInstance("w_shigu_dengji"), nullptr);
    click(w->cb_2, {2});
    vt::test::drain();
    EXPECT_EQ(vt::openInstance("w_shigu_dengji"), nullptr);
    // Neither the refused save nor leaving with No may have written a row.
    EXPECT_EQ(count("1 = 1"), 0);
}

TEST_F(AccidentForm, ThePrintShowsTheStoredAccident) {
    store(
        "insert into T_事故登记 (事故编号, 车辆牌号, 司机姓名, 准驾车型, 事故时间, 事故地点, 事故责任人, "
        "申请理陪时间, 理赔金额, 结案时间, 保险公司, 发动机号, 车架号, 投保险种, 保险勘查人, 现场民警, "
        "事故认定书编号, 损害赔偿调解号, 责任比例, 公司垫付项目, 公司垫付金额, 保险勘查人电话, 现场民警电话) "
        "values ('00001', '湘A00001', '李师傅', 'B', '2026-03-01', '城东', '张三', '2026-03-02', 1200.5, "
        "'2026-03-20', '国瑞保险', 'E001', 'F001', '交强险', '王勘查', '赵民警', 'RD001', 'TJ001', '100%', "
        "'拖车费', 300, '13800000001', '13800000002')");
    Form* w = form("00001");
    ASSERT_TRUE(w);
    // This edit stays unsaved. The print must still show 城东, which proves that the sheet is read
    // from the database and not from the form's row.
    type(w->dw_1, 1, "事故地点", "城西");
    vt::test::clickButton(w->cb_1);
    vt::test::drain();
    EXPECT_EQ(g_previews, 1);
    EXPECT_EQ(g_previewRows, 1);
    EXPECT_EQ(w->dw_print->getItem(1, "事故地点").toString(), "城东");

    // On A4 every word lies inside the report's own margins (110 units, 6.35 mm: the sheet prints at its
    // size on a printer that cannot print nearer the edge), the page number whole; the fields stand in
    // their ten lines, the place and the insurer on lines of their own.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath("accident.pdf").toStdString();
    ASSERT_EQ(w->dw_print->modify("DataWindow.Print.Filename='" + file + "'"), "");
    ASSERT_EQ(w->dw_print->print(), 1);
    // The sheet is copied out for viewing only when the environment names a folder for
    // screenshots.
    if (const char* shots = std::getenv("VANTOREL_SCREENSHOT"))
        QFile::copy(QString::fromStdString(file), QString::fromUtf8(shots) + "/accident_sheet.pdf");
    const std::vector<vt::test::PdfWord> words = vt::test::pdfWordBoxes(file);
    // Skipping ends the test at this point: the preview and the printing have been checked by
    // then, while the layout and the comparison with the register's sheets below do not run.
    if (words.empty()) GTEST_SKIP() << "pdftotext is not installed";
    // Units become pixels at 96 to the inch and then PDF points at 72 to the inch: 6.35 mm is 24
    // pixels, or 18 points. A4 is 210 mm wide, about 595.3 points, so words must end by about
    // 577.3.
    const double margin = vt::unitsToPixelsX(110) / 96.0 * 72;
    const double right = 210 / 25.4 * 72 - margin;
    for (const vt::test::PdfWord& word : words) {
        EXPECT_GE(word.xMin, margin - 0.01) << word.text;
        EXPECT_LE(word.xMax, right + 0.01) << word.text;
    }
    // Matching by prefix finds a label even when its value is joined to it in one word. The colon
    // in the labels keeps "保险勘查人:" from matching "保险勘查人电话:". The pointer returned refers into
    // words, which outlives its uses.
    const auto starting = [&](const std::string& label) -> const vt::test::PdfWord* {
        for (const vt::test::PdfWord& word : words)
            if (word.text.starts_with(label)) return &word;
        return nullptr;
    };
    const vt::test::PdfWord* printedAt = starting("打印时间：");
    ASSERT_TRUE(printedAt);
    std::string pageText;
    // The page number may come out as several words, so those on the print time's line in the
    // right half of the sheet are joined before comparing.
    for (const vt::test::PdfWord& word : words)
        if (std::abs(word.yMin - printedAt->yMin) < 2 && word.xMin > right / 2) pageText += word.text;
    EXPECT_EQ(pageText, "第1页，共1页");
    const std::vector<std::vector<std::string>> lines = {{"车辆牌号:", "司机姓名:", "准驾车型:"},
                                                         {"事故时间:", "事故责任人:", "理赔金额:"},
                                                         {"结案时间:", "申请理陪时间:", "车架号:"},
                                                         {"事故地点:"},
                                                         {"保险公司:"},
                                                         {"发动机号:", "投保险种:"},
                                                         {"保险勘查人:", "现场民警:", "损害赔偿调解号:"},
                                                         {"现场民警电话:", "保险勘查人电话:"},
                                                         {"责任比例:", "事故认定书编号:"},
                                                         {"公司垫付项目:", "公司垫付金额:"}};
    // Vertical positions grow down the page. This holds the bottom of the line before, starting
    // with the print time, so each line has to begin below it.
    double above = printedAt->yMax;
    for (const std::vector<std::string>& line : lines) {
        const vt::test::PdfWord* first = starting(line.front());
        ASSERT_TRUE(first) << line.front();
        EXPECT_GT(first->yMin, above) << line.front() << " below the line before";
        // Holds the right edge of the previous label, so the labels must stand in the listed order
        // without overlapping.
        double left = 0;
        for (const std::string& label : line) {
            const vt::test::PdfWord* word = starting(label);
            ASSERT_TRUE(word) << label;
            EXPECT_NEAR(word->yMin, first->yMin, 1) << label << " on the line of " << line.front();
            EXPECT_GT(word->xMin, left) << label;
            left = word->xMax;
        }
        if (line.size() == 1) {
            // A line of its own: nothing else on it but its value.
            int onIt = 0;
            for (const vt::test::PdfWord& word : words) onIt += std::abs(word.yMin - first->yMin) < 2 ? 1 : 0;
            // One word if the label and value are joined, two if they are apart; a third would
            // belong to another field.
            EXPECT_LE(onIt, 2) << line.front();
        }
        above = first->yMax;
    }
    // The amounts are stored as 1200.5 and 300 and must print with two decimals. Matching the end
    // of a word allows for a label joined in front.
    for (const char* value : {"城东", "国瑞保险", "1200.50", "300.00", "13800000002"})
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const vt::test::PdfWord& word) {
            return word.text.ends_with(value);
        })) << value;

    // The register's sheets (the list's print of every accident) are this sheet, object for object.
    vt::DataWindow sheets;
    sheets.setDataObject("dw_shiguluru_print_child");
    // The object names come as one tab-separated string. Each is combined with a property, as in
    // name.x, and both sheets must give the same description. No rows are needed for this, so
    // nothing is retrieved.
    std::stringstream objects(w->dw_print->describe("DataWindow.Objects"));
    for (std::string object; std::getline(objects, object, '\t');)
        for (const char* property : {".x", ".y", ".width", ".height", ".text", ".format"})
            EXPECT_EQ(sheets.describe(object + property), w->dw_print->describe(object + property))
                << object << property;
    EXPECT_EQ(sheets.describe("DataWindow.Detail.Height"), w->dw_print->describe("DataWindow.Detail.Height"));
}

TEST_F(AccidentForm, ThePickerWritesTheVehicleIntoTheFormsCurrentRow) {
    Form* w = form();
    ASSERT_TRUE(w);
    type(w->dw_1, 1, "事故地点", "城东");
    // This value is there to be overwritten by the picked vehicle's F001, while the place typed
    // above is no vehicle field and must survive.
    type(w->dw_1, 1, "车架号", "OLD");
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    auto* picker = vt::openInstance<w_find_cp_accecs>("w_find_cp_accecs");
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->dw_1->rowCount(), 2) << "live vehicles only";
    screenshot(*picker, "w_find_cp_accecs");
    // The picker's OK copies its current row, so the row is set explicitly instead of relying on
    // the sort order.
    picker->dw_1->setRow(picker->dw_1->find("车牌号码 = '湘A00001'", 1, 2));
    vt::test::clickButton(picker->cb_2);
    vt::test::drain();
    EXPECT_EQ(vt::openInstance("w_find_cp_accecs"), nullptr);
    const std::vector<std::pair<const char*, const char*>> copied = {
        {"车辆牌号", "湘A00001"},     {"司机姓名", "李师傅"}, {"准驾车型", "B"},
        {"保险公司", "国瑞保险"},     {"车架号", "F001"},     {"发动机号", "E001"},
        {"投保险种", "交强险,商业险"}};
    for (const auto& [column, value] : copied)
        EXPECT_EQ(w->dw_1->getItem(1, column).toString(), value) << column;
    EXPECT_EQ(w->dw_1->getItem(1, "事故地点").toString(), "城东");

    // A vehicle with empty fields clears them. Opened again, the picker lists every vehicle, its box empty,
    // whatever plate the form holds now; the clerk searches for the other.
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    picker = vt::openInstance<w_find_cp_accecs>("w_find_cp_accecs");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sle_1->text(), "");
    ASSERT_EQ(picker->dw_1->rowCount(), 2);
    // The picker is made the active window first, so that the typed keys and Enter reach its
    // search box.
    vt::test::activate(*picker);
    vt::test::typeOverAndEnter(picker->sle_1, "湘B00002");
    ASSERT_EQ(picker->dw_1->rowCount(), 1);
    vt::test::clickButton(picker->cb_2);
    vt::test::drain();
    EXPECT_EQ(w->dw_1->getItem(1, "车辆牌号").toString(), "湘B00002");
    // The frame number was F001 after the first pick, so null here shows that an empty field of
    // the vehicle is copied too, not skipped.
    EXPECT_TRUE(w->dw_1->getItem(1, "车架号").isNull());

    // With the form closed, OK writes nothing anywhere and the picker closes.
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    picker = vt::openInstance<w_find_cp_accecs>("w_find_cp_accecs");
    ASSERT_TRUE(picker);
    // The form is closed while its picker is still open, so OK has a selected vehicle but no form
    // left to write into.
    vt::test::closeDiscarding(w);
    vt::test::drain();
    vt::test::clickButton(picker->cb_2);
    vt::test::drain();
    EXPECT_EQ(vt::openInstance("w_find_cp_accecs"), nullptr);
}

}  // namespace
}  // namespace mishap_test
