// The receipt reprint window on both back-ends: the list of receipts in force never printed, the lookup
// by number that finds no void receipt, the receipt filled per fee kind of its lines in force, the print
// counter stored on its own once the clerk confirms, the printed receipt page against its reference, and its
// item columns under their heads in each Chinese family.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwrender/shaped_line.h"
#include "f_num2rmb.h"
#include "golden_page.h"
#include "host_globals.h"
#include "pdf_text.h"
#include "print/print.h"
#include "register_chargebook.h"
#include "register_costbook.h"
#include "register_feedesk.h"
#include "text/text.h"
#include "text_device.h"
#include "voucher_fixture.h"
#include "w_shoukuan_print.h"
#include "window_fixture.h"

namespace {

using vt::Value;

std::string item(const std::string& name, int nameBytes, const std::string& amount,
                 const std::string& remark) {
    return name + std::string(static_cast<size_t>(50 - nameBytes), ' ') + amount +
           std::string(15 - amount.size(), ' ') + remark;
}

class ReceiptReprint : public VoucherTest {
  protected:
    void SetUp() override {
        VoucherTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql : {
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values ('0001', "
                 "'粤B123', "
                 "'张三', '正常')",
                 "delete from cheliang_feiyongleixing",
                 "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) values (1, "
                 "'管理费', "
                 "1, 0)",
                 "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) values (2, "
                 "'二级维护费', 2, 0)",
             })
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = '粤B123'", {}, {&vehicle_});
        // 5: three months of 管理费 and one of 二级维护费 with cents, never printed.
        receipt(5, "300.50", "0", 0, 0);
        line(10, 5, 1, 1, "50", "交2026年01月-2026年03月管理费");
        line(11, 5, 1, 2, "50", "交2026年01月-2026年03月管理费");
        line(12, 5, 1, 3, "50", "交2026年01月-2026年03月管理费");
        line(13, 5, 2, 1, "150.50", "交2026年01月二级维护费");
        // 6: printed once already.
        receipt(6, "80", "0", 1, 0);
        line(14, 6, 1, 4, "80", "交2026年04月管理费");
        // 7: void, never printed.
        receipt(7, "90", "0", 0, 1);
        line(15, 7, 1, 5, "90", "交2026年05月管理费", 1);
        // 8: in force with one of its lines voided.
        receipt(8, "60", "20", 0, 0);
        line(16, 8, 1, 6, "60", "交2026年06月管理费");
        line(17, 8, 2, 6, "35", "交2026年06月二级维护费", 1);
        ASSERT_EQ(db().commit(), 0);
        pinClocks(vt::ToDateTime(vt::ToDate("2026-12-18"), vt::ToTime("09:30:00")));
        vt::declareHostGlobals();
        vt::globals().set("is_报表标题", Value("运输公司"));
        register_chargebook();
        register_feedesk();
        register_costbook();
        ReceiptPreview::install();
    }

    void receipt(int number, const char* due, const char* owing, int printed, int voided) {
        const vt::Decimal d = *vt::Decimal::parse(due), o = *vt::Decimal::parse(owing);
        ASSERT_EQ(db().execute(
                      "insert into fapiaomingxi (fapiaohao, chehao, danganhao, yingfu, qiankuan, shifu, "
                      "shoukuanriqi, bz_dayin, bz_zuofei) values (:f, '粤B123', :d, :y, :q, :s, :t, :p, :z)",
                      {Value(number), Value(vehicle_), Value(d), Value(o), Value(d - o),
                       Value(vt::ToDateTime(vt::ToDate("2026-05-06"), vt::ToTime("10:00:00"))),
                       Value(printed), Value(voided)}),
                  0)
            << db().SQLErrText;
    }
    void line(int id, int number, int kind, int month, const char* amount, const char* remark,
              int voided = 0) {
        ASSERT_EQ(
            db().execute(
                "insert into shoukuan (id, fapiaohao, chehao, danganhao, niandu, yuefen, "
                "feiyongleixing, jine, beizhu, shoukuanriqi, caozuoyuan, bz_zuofei) values (:i, :f, "
                "'粤B123', :d, 2026, :m, :k, :j, :b, :t, '王会计', :z)",
                {Value(id), Value(number), Value(vehicle_), Value(month), Value(kind),
                 Value(*vt::Decimal::parse(amount)), Value(remark),
                 Value(vt::ToDateTime(vt::ToDate("2026-05-06"), vt::ToTime("10:00:00"))), Value(voided)}),
            0)
            << db().SQLErrText;
    }
    void reprint(std::function<void(w_shoukuan_print&)> act) {
        vt::test::whenOpen<w_shoukuan_print>("w_shoukuan_print", [act](w_shoukuan_print& w) {
            act(w);
            vt::Close(&w);
        });
        vt::Open("w_shoukuan_print");
    }
    static std::vector<long> listed(w_shoukuan_print& w) {
        std::vector<long> out;
        for (long r = 1; r <= w.dw_fapiaomingxi_weidayin->rowCount(); ++r)
            out.push_back(static_cast<long>(w.dw_fapiaomingxi_weidayin->getItem(r, "fapiaohao").toInt64()));
        return out;
    }
    static std::vector<std::string> items(w_shoukuan_print& w) {
        std::vector<std::string> out;
        for (long r = 1; r <= w.dw_fapiao->rowCount(); ++r)
            out.push_back(w.dw_fapiao->getItem(r, "beizhu").toString());
        return out;
    }
    int64_t printed(int number) {
        int64_t n = -1;
        db().selectInto("select bz_dayin from fapiaomingxi where fapiaohao = :f", {Value(number)}, {&n});
        return n;
    }
    static void enter(w_shoukuan_print& w, const std::string& text) {
        vt::test::typeOverAndEnter(w.sle_id, text);
    }

    int64_t vehicle_ = 0;
};

TEST_F(ReceiptReprint, FindsAReceiptInForceAndFillsItPerFeeKind) {
    reprint([&](w_shoukuan_print& w) {
        EXPECT_EQ(w.title(), "发票打印");
        EXPECT_EQ(listed(w), (std::vector<long>{8, 5}));
        EXPECT_EQ(w.dw_fapiao->describe("t_title.text"), "运输公司收款收据");

        enter(w, " 5 ");
        EXPECT_EQ(w.il_fapiaohao, 5);
        EXPECT_EQ(items(w),
                  (std::vector<std::string>{item("管理费", 6, "150", "交2026年01月-2026年03月管理费"),
                                            item("二级维护费", 10, "150.50", "交2026年01月二级维护费")}));
        EXPECT_EQ(w.dw_fapiao->describe("t_fapiaohao.text"), "5");
        EXPECT_EQ(w.dw_fapiao->describe("t_chezhu.text"), "张三");
        EXPECT_EQ(w.dw_fapiao->describe("t_chehao.text"), "粤B123");
        EXPECT_EQ(w.dw_fapiao->describe("t_date.text"), "2026年05月06日");
        EXPECT_EQ(w.dw_fapiao->describe("t_shifu.text"), "300.50");
        EXPECT_EQ(w.dw_fapiao->describe("t_22.text"), f_num2rmb(Value(*vt::Decimal::parse("300.50"))));

        // A voided line is left out of its receipt.
        vt::test::typeOver(w.sle_id, "8");
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(items(w), (std::vector<std::string>{item("管理费", 6, "60", "交2026年06月管理费")}));
        EXPECT_EQ(w.dw_fapiao->describe("t_qiankuan.text"), "20");

        // A void receipt, a missing one, text that is no number and a number past any receipt are not found;
        // the receipt shown stays.
        for (const char* typed : {"7", "99", "abc", "4294967301"}) {
            dialogs_->answerMessageBox(1);
            enter(w, typed);
            EXPECT_EQ(lastShown().title, "友情提示") << typed;
            EXPECT_EQ(lastShown().text, "找不到该发票号的记录,请核实!") << typed;
            EXPECT_EQ(w.dw_fapiao->describe("t_fapiaohao.text"), "8") << typed;
        }

        // Choosing in the list takes that receipt.
        w.dw_fapiaomingxi_weidayin->setRow(2);
        EXPECT_EQ(w.il_fapiaohao, 5);
        EXPECT_EQ(w.sle_id->text(), "5");
        EXPECT_EQ(w.dw_fapiao->describe("t_fapiaohao.text"), "5");
    });
}

// Years of receipts, most of them printed: the list shows the ones never printed and in force, newest first,
// reading a page at a time as the clerk scrolls; the receipt of its first row is shown at once.
TEST_F(ReceiptReprint, ManyUnprintedReceiptsShowNewestFirstAsTheClerkScrolls) {
    std::vector<Value> rows;
    std::vector<long> expected;
    for (long number = 3099; number >= 100; --number) {
        const long printed = number % 3 == 0 ? 1 : 0, voided = number % 7 == 0 ? 1 : 0;
        for (const Value& v :
             {Value(number), Value("粤B123"), Value(vehicle_), Value(printed), Value(voided)})
            rows.push_back(v);
        if (!printed && !voided) expected.push_back(number);
    }
    expected.insert(expected.end(), {8, 5});
    ASSERT_EQ(
        db().insertRows("fapiaomingxi", {"fapiaohao", "chehao", "danganhao", "bz_dayin", "bz_zuofei"}, rows),
        0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    reprint([&](w_shoukuan_print& w) {
        vt::dw::DataStore& list = w.dw_fapiaomingxi_weidayin->model();
        ASSERT_TRUE(list.readingOn());
        const long first = list.heldRowCount();
        EXPECT_LT(first, long(expected.size()));
        EXPECT_EQ(list.getItem(1, "fapiaohao"), Value(expected.front()));
        EXPECT_EQ(w.sle_id->text(), std::to_string(expected.front()));

        vt::test::activate(w);
        w.dw_fapiaomingxi_weidayin->canvas()->setFocus();
        for (int i = 0; i < 40 && list.heldRowCount() == first; ++i) vt::test::press(Qt::Key_PageDown);
        EXPECT_GT(list.heldRowCount(), first);
        EXPECT_EQ(listed(w), expected);
    });
}

TEST_F(ReceiptReprint, AConfirmedPrintIsCountedAndStoredBeforeThePreview) {
    reprint([&](w_shoukuan_print& w) {
        enter(w, "5");
        dialogs_->answerMessageBox(2);  // cancel
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "是否确定立即打印发票?");
        EXPECT_EQ(lastShown().icon, vt::MsgIcon::Question);
        EXPECT_EQ(printed(5), 0);
        EXPECT_EQ(g_receipt.shown, 0);

        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(g_receipt.shown, 1);
        EXPECT_EQ(g_receipt.number, "5");
        EXPECT_EQ(g_receipt.items.size(), 2u);
        ASSERT_EQ(db().rollback(), 0);
        EXPECT_EQ(printed(5), 1) << "the counter is stored on its own";
        EXPECT_EQ(listed(w), (std::vector<long>{8}));
    });
}

TEST_F(ReceiptReprint, AReceiptVoidedAfterItWasShownDoesNotPrintAsValid) {
    reprint([&](w_shoukuan_print& w) {
        w.dw_fapiaomingxi_weidayin->setRow(1);
        ASSERT_EQ(w.dw_fapiao->describe("t_fapiaohao.text"), "8");
        // Another desk voids it.
        for (const char* sql : {"update fapiaomingxi set bz_zuofei = 1 where fapiaohao = 8",
                                "update shoukuan set bz_zuofei = 1 where fapiaohao = 8"})
            ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(printed(8), 0);
        EXPECT_TRUE(g_receipt.items.empty());
        EXPECT_EQ(listed(w), (std::vector<long>{5}));
    });
}

// The receipt page as printed, against golden/receipt_page.txt; VANTOREL_UPDATE_GOLDEN=1 writes it anew.
TEST_F(ReceiptReprint, TheReceiptPagePrintsAsItsReference) {
    reprint([&](w_shoukuan_print& w) {
        enter(w, "5");
        const vt::dw::Pagination& pages = w.dw_fapiao->pages();
        ASSERT_EQ(pages.pageCount(), 1);
        const std::string page =
            vt::test::drawnText(3000, 4000, [&](QPainter& p) { pages.paintPage(p, 1, QPoint(0, 0), 1100); });
        ASSERT_NO_FATAL_FAILURE(
            vt::test::expectGoldenPage(page, QStringLiteral(FEEDESK_GOLDEN_DIR "/receipt_page.txt")));
        screenshot(w);
    });
}

// The index of the character of `text` that starts at byte `bytes` of the script's count.
qsizetype characterAtByte(const QString& text, int64_t bytes) {
    int64_t at = 0;
    qsizetype i = 0;
    while (i < text.size() && at < bytes) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        at += vt::Len(text.mid(i, length).toStdString());
        i += length;
    }
    return i;
}

// The item lines are composed in byte columns: the amount from byte 50 of the line, the remark from byte
// 65. Whatever Chinese family the desk has (the runs <program>.<family>, WenQuanYi Micro Hei alone among
// them, whose fixed-pitch face's Latin letters are wider than half its Chinese), both columns stand under
// their heads "金  额(元)" and "说      明" on every line: on screen, as the line is laid out, and on paper,
// as the printed PDF reads back.
TEST_F(ReceiptReprint, TheItemColumnsStandUnderTheirHeadsInEveryFace) {
    reprint([&](w_shoukuan_print& w) {
        enter(w, "5");
        ASSERT_EQ(w.dw_fapiao->rowCount(), 2);
        const vt::dw::Renderer& renderer = w.dw_fapiao->renderer();
        const vt::dw::RenderObject& beizhu = *renderer.object("beizhu");
        const int amountHead = renderer.object("t_je")->rect.x(),
                  remarkHead = renderer.object("t_sm")->rect.x();
        const QFont font = renderer.font(beizhu, 1);
        const std::string family = QFontInfo(font).family().toStdString();
        const qreal near = QFontMetricsF(font).horizontalAdvance(QChar(0x56FD)) / 4;
        for (long row = 1; row <= 2; ++row) {
            const QString text = QString::fromStdString(w.dw_fapiao->getItem(row, "beizhu").toString());
            std::vector<qreal> xs;  // of the characters in turn: one glyph each
            for (const QGlyphRun& run : vt::dw::laidOutLine(text, renderer.font(beizhu, row), nullptr).runs)
                for (const QPointF& at : run.positions()) xs.push_back(at.x());
            std::sort(xs.begin(), xs.end());
            ASSERT_EQ(qsizetype(xs.size()), text.size()) << family;
            EXPECT_NEAR(beizhu.rect.x() + xs[size_t(characterAtByte(text, 50))], amountHead, near)
                << family << ", line " << row;
            EXPECT_NEAR(beizhu.rect.x() + xs[size_t(characterAtByte(text, 65))], remarkHead, near)
                << family << ", line " << row;
        }

        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::string file = folder.filePath("receipt.pdf").toStdString();
        ASSERT_EQ(w.dw_fapiao->modify("DataWindow.Print.Filename='" + file + "'"), "");
        std::string error;
        ASSERT_EQ(vt::print::printDataStore(w.dw_fapiao->model(), {}, &error), 1) << error;
        const std::vector<vt::test::PdfWord> words = vt::test::pdfWordBoxes(file);
        if (words.empty()) GTEST_SKIP() << "pdftotext is not installed";
        const auto first = [&](const std::string& text) {
            return std::find_if(words.begin(), words.end(),
                                [&](const vt::test::PdfWord& word) { return word.text == text; });
        };
        ASSERT_NE(first("金"), words.end());
        ASSERT_NE(first("说"), words.end());
        const double amountAt = first("金")->xMin, remarkAt = first("说")->xMin;
        for (const char* name : {"管理费", "二级维护费"}) {
            const auto item = first(name);
            ASSERT_NE(item, words.end()) << name;
            // The words of its line right of the name: the amount's first digits, and the remark's first.
            auto amount = words.end(), remark = words.end();
            for (auto it = words.begin(); it != words.end(); ++it) {
                if (std::abs(it->yMin - item->yMin) >= 2 || it->xMin <= item->xMin) continue;
                auto& column = std::isdigit(static_cast<unsigned char>(it->text[0])) ? amount : remark;
                if (column == words.end() || it->xMin < column->xMin) column = it;
            }
            ASSERT_NE(amount, words.end()) << family << ", " << name;
            ASSERT_NE(remark, words.end()) << family << ", " << name;
            EXPECT_NEAR(amount->xMin, amountAt, near * 0.75) << family << ", " << name;  // points
            EXPECT_NEAR(remark->xMin, remarkAt, near * 0.75) << family << ", " << name;
        }
    });
}

}  // namespace
