// A date typed whole into a date field is the date taken: the date picker (short and long formats, a time
// of day too), a date edit mask and a data window's date column, reached by Tab, by a click on any part
// or with Ctrl+A, typed with or without separators (into a date-and-time column: the day at midnight);
// Tab then leaves the field at once, as it leaves any other.
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include <string>

#include "clerk_keys.h"
#include "support.h"

namespace vt::test {
namespace {

class w_date_fields : public Window {
  public:
    DatePicker* dp_short;
    SingleLineEdit* sle_1;
    DatePicker* dp_long;
    SingleLineEdit* sle_2;
    DatePicker* dp_time;
    SingleLineEdit* sle_3;
    EditMask* em_date;
    SingleLineEdit* sle_4;
    DataWindow* dw_1;
    SingleLineEdit* sle_5;

    w_date_fields() {
        setClassName("w_date_fields");
        resize(3600, 2000);
        dp_short = add<DatePicker>("dp_short", {40, 40, 800, 88});
        sle_1 = add<SingleLineEdit>("sle_1", {1000, 40, 800, 88});
        dp_long = add<DatePicker>("dp_long", {40, 200, 800, 88});
        dp_long->setFormat(DatePicker::Format::LongDate);
        sle_2 = add<SingleLineEdit>("sle_2", {1000, 200, 800, 88});
        dp_time = add<DatePicker>("dp_time", {40, 360, 800, 88});
        dp_time->setFormat(DatePicker::Format::Time);
        sle_3 = add<SingleLineEdit>("sle_3", {1000, 360, 800, 88});
        em_date = add<EditMask>("em_date", {40, 520, 800, 88});
        em_date->setMask(EditMask::MaskType::Date, "yyyy-mm-dd");
        sle_4 = add<SingleLineEdit>("sle_4", {1000, 520, 800, 88});
        dw_1 = add<DataWindow>("dw_1", {40, 700, 2000, 200});
        sle_5 = add<SingleLineEdit>("sle_5", {1000, 1000, 800, 88});
        std::string error;
        dw_1->create(R"(release 6; datawindow(units=0 processing=0) detail(height=80)
table(column=(type=datetime name=rq dbname="rq") column=(type=date name=riqi dbname="riqi")
 column=(type=datetime name=sj dbname="sj"))
column(band=detail id=1 name=rq tabsequence=10 x="0" y="8" width="600" height="64" editmask.mask="yyyy-mm-dd")
column(band=detail id=2 name=riqi tabsequence=20 x="640" y="8" width="600" height="64" editmask.mask="yyyy-mm-dd")
column(band=detail id=3 name=sj tabsequence=30 x="1280" y="8" width="700" height="64" editmask.mask="yyyy-mm-dd hh:mm:ss"))",
                     &error);
        dw_1->insertRow(0);
    }
};

enum class Reach { Tab, CtrlA, ClickFirstPart, ClickLastPart, ClickAndCtrlA };

const char* nameOf(Reach r) {
    switch (r) {
        case Reach::Tab:
            return "reached by Tab";
        case Reach::CtrlA:
            return "Ctrl+A";
        case Reach::ClickFirstPart:
            return "a click on the first part";
        case Reach::ClickLastPart:
            return "a click on the last part";
        case Reach::ClickAndCtrlA:
            return "a click, then Ctrl+A";
    }
    return "";
}

class DateEntry : public EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        registerClass<w_date_fields>("w_date_fields");
        w_ = Open("w_date_fields").as<w_date_fields>();
        ASSERT_NE(w_, nullptr);
        activate(*w_);
    }

    // Reaches `editor` (a picker's or a cell's) as `how` says; `shown` is the text it shows, for the
    // place of its last part.
    void reachEditor(QWidget* editor, Reach how) {
        const auto clickAt = [&](int x) {
            QWidget* line = editor;
            for (QLineEdit* l : editor->findChildren<QLineEdit*>())
                if (l->isVisible()) line = l;
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
            drain();
        };
        switch (how) {
            case Reach::Tab:
                editor->setFocus(Qt::TabFocusReason);
                drain();
                break;
            case Reach::CtrlA:
                editor->setFocus(Qt::TabFocusReason);
                drain();
                press(Qt::Key_A, Qt::ControlModifier);
                break;
            case Reach::ClickFirstPart:
                clickAt(5);
                break;
            case Reach::ClickLastPart:
                clickAt(editor->width() / 2);
                break;
            case Reach::ClickAndCtrlA:
                clickAt(editor->width() / 2);
                press(Qt::Key_A, Qt::ControlModifier);
                break;
        }
    }

    w_date_fields* w_ = nullptr;
};

struct Entry {
    const char* typed;
    const char* taken;  // as the field's value shows it
};

// The pickers: each way of reaching them, each way of typing the day; the same with a time of day.
TEST_F(DateEntry, ADateTypedWholeIntoAPickerIsTheDateTakenAndTabLeaves) {
    struct Field {
        DatePicker* picker;
        SingleLineEdit* next;
        const char* before;
        std::vector<Entry> entries;
    };
    const Value day = Value(*Date::make(2026, 12, 29));
    const Value noon = Value(*Time::make(12, 0, 0));
    const std::vector<Field> fields{
        {w_->dp_short,
         w_->sle_1,
         "",
         {{"2027-01-15", "2027-01-15"},
          {"20270115", "2027-01-15"},
          {"2025-2-3", "2025-02-03"},
          {"20240229", "2024-02-29"}}},
        {w_->dp_long, w_->sle_2, "", {{"2027-01-15", "2027-01-15"}, {"20270115", "2027-01-15"}}},
        {w_->dp_time, w_->sle_3, "", {{"14:30:05", "14:30:05"}, {"143005", "14:30:05"}}},
    };
    for (const Field& f : fields) {
        for (const Reach how :
             {Reach::Tab, Reach::CtrlA, Reach::ClickFirstPart, Reach::ClickLastPart, Reach::ClickAndCtrlA}) {
            for (const Entry& e : f.entries) {
                for (const bool empty : {false, true}) {
                    SCOPED_TRACE(f.picker->name() + ", " + nameOf(how) + ", \"" + e.typed + "\"" +
                                 (empty ? ", empty before" : ""));
                    if (empty)
                        f.picker->setValue(Value::null(Type::Date));
                    else
                        f.picker->setValue(f.picker == w_->dp_time ? noon : day);
                    drain();
                    reachEditor(f.picker->widget(), how);
                    typeText(e.typed);
                    pressTab();
                    EXPECT_EQ(String(f.picker->value()), e.taken);
                    EXPECT_EQ(QApplication::focusWidget(), f.next->widget()) << "one Tab does not leave it";
                }
            }
        }
    }
}

// A date that is none changes nothing, in every editor of a date (a picker of each format, the window's
// date mask, a data window's date column and date-and-time column), however it was reached: the clerk is
// told at the key that makes it none, the field shows what it held before, the keyboard stays there, and
// the date typed next is the date taken.
TEST_F(DateEntry, ADateThatIsNoneChangesNothingAndTheClerkIsTold) {
    struct Field {
        std::string name;
        std::function<QWidget*()> reach;  // puts the keyboard there as the clerk does, answers the editor
        std::function<std::string()> value;
    };
    const auto picker = [&](DatePicker* p) {
        return Field{p->name(),
                     [p] {
                         p->widget()->setFocus(Qt::TabFocusReason);
                         drain();
                         return p->widget();
                     },
                     [p] { return String(p->value(), "yyyy-mm-dd"); }};
    };
    const auto cell = [&](const char* column) {
        return Field{std::string("dw_1.") + column,
                     [this, column] {
                         focusCell(w_->dw_1, 1, column);
                         return QApplication::focusWidget();
                     },
                     [this, column] { return String(w_->dw_1->getItem(1, column), "yyyy-mm-dd"); }};
    };
    std::vector<Field> fields{picker(w_->dp_short), picker(w_->dp_long),
                              Field{"em_date",
                                    [this] {
                                        w_->em_date->widget()->setFocus(Qt::TabFocusReason);
                                        drain();
                                        return QApplication::focusWidget();
                                    },
                                    [this] { return w_->em_date->text(); }},
                              cell("riqi"), cell("sj")};
    const Value before = Value(DateTime(*Date::make(2026, 3, 10), *Time::make(8, 30, 0)));
    for (const Field& f : fields) {
        // Each entry is none at its last key.
        for (const char* typed : {"2027-02-30", "20270230", "2027-13", "2027-04-31", "20270431"}) {
            for (const bool ctrlA : {false, true}) {
                SCOPED_TRACE(f.name + ", \"" + typed + "\"" + (ctrlA ? ", after Ctrl+A" : ""));
                w_->dp_short->setValue(before);
                w_->dp_long->setValue(before);
                w_->em_date->setText("2026-03-10");
                w_->dw_1->setItem(1, "riqi", before);
                w_->dw_1->setItem(1, "sj", before);
                drain();
                QWidget* editor = f.reach();
                ASSERT_NE(editor, nullptr);
                if (ctrlA) press(Qt::Key_A, Qt::ControlModifier);
                const size_t shown = dialogs_->shown().size();
                dialogs_->answerMessageBox(1);
                typeText(typed);
                ASSERT_EQ(dialogs_->shown().size(), shown + 1) << "the clerk was not told";
                // A data window refuses it as any value of the wrong type: the runtime's message where
                // its itemerror says nothing.
                const bool cell = f.name.starts_with("dw_1");
                EXPECT_EQ(lastShown(*dialogs_).text, cell
                                                         ? "请在\"" + f.name.substr(5) + "\"中输入正确的格式!"
                                                         : "\"" + std::string(typed) + "\"不是有效的日期!");
                EXPECT_EQ(QApplication::focusWidget(), editor) << "the keyboard left the field";
                // What is typed on before the keyboard moves reaches the box in the program: it types
                // nothing here.
                typeText("5");
                if (cell) {
                    EXPECT_EQ(w_->dw_1->acceptText(), 1);
                }
                EXPECT_EQ(f.value(), "2026-03-10") << "the date that is none changed the field";
                // The keyboard is where the field is: the next date typed (the box closed, or after
                // Ctrl+A) is taken there.
                press(Qt::Key_A, Qt::ControlModifier);
                typeText("2027-03-01");
                if (f.name.starts_with("dw_1")) {
                    EXPECT_EQ(w_->dw_1->acceptText(), 1);
                } else {
                    pressTab();
                }
                EXPECT_EQ(f.value(), "2027-03-01");
            }
        }
    }
}

// The date edit mask and the data window's date columns take the same entries.
TEST_F(DateEntry, ADateTypedWholeIntoAMaskOrADateColumnIsTheDateTaken) {
    for (const Reach how :
         {Reach::Tab, Reach::CtrlA, Reach::ClickFirstPart, Reach::ClickLastPart, Reach::ClickAndCtrlA}) {
        for (const Entry& e : {Entry{"2027-01-15", "2027-01-15"}, Entry{"20270115", "2027-01-15"}}) {
            SCOPED_TRACE(std::string(nameOf(how)) + ", \"" + e.typed + "\"");
            w_->em_date->setText("2026-12-29");
            drain();
            reachEditor(w_->em_date->widget(), how);
            typeText(e.typed);
            pressTab();
            EXPECT_EQ(w_->em_date->text(), e.taken);
            EXPECT_EQ(QApplication::focusWidget(), w_->sle_4->widget()) << "one Tab does not leave it";
            // A date-and-time column takes the day typed whole, its time left blank, at midnight.
            for (const char* column : {"rq", "riqi", "sj"}) {
                SCOPED_TRACE(column);
                if (std::string(column) == "sj" && how == Reach::ClickLastPart) continue;
                w_->dw_1->setItem(1, column, Value(*Date::make(2026, 12, 29)));
                focusCell(w_->dw_1, 1, column);
                QWidget* editor = QApplication::focusWidget();
                ASSERT_NE(editor, nullptr);
                if (how != Reach::Tab && how != Reach::CtrlA) {
                    // The clerk's click lands on the cell itself.
                    const std::optional<QPoint> at = clerk_keys_detail::cellPoint(w_->dw_1, 1, column);
                    ASSERT_TRUE(at);
                    const QPoint inCell =
                        how == Reach::ClickFirstPart ? *at : *at + QPoint(editor->width() / 2, 0);
                    // On the widget there: the cell's editor, where it shows.
                    QWidget* hit = w_->dw_1->canvas()->childAt(inCell);
                    if (!hit) hit = w_->dw_1->canvas();
                    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(w_->dw_1->canvas(), inCell));
                    drain();
                    if (how == Reach::ClickAndCtrlA) press(Qt::Key_A, Qt::ControlModifier);
                } else if (how == Reach::CtrlA) {
                    press(Qt::Key_A, Qt::ControlModifier);
                }
                typeText(e.typed);
                auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                const std::string shown = line ? line->text().toStdString() : "no line edit has the keyboard";
                EXPECT_EQ(w_->dw_1->acceptText(), 1);
                EXPECT_EQ(String(w_->dw_1->getItem(1, column).toDate()), e.taken)
                    << "the cell showed " << shown;
            }
        }
    }
}

// A whole date typed after a click on a later part of a date column or a date-and-time column (its month,
// its day, an hour, a minute) is read from the year, with or without dashes, a date whose day and year
// would pass for a day and an hour among them; the cell's time stays as it was. A time typed after the
// date, or after a click on the hour, is the time taken.
TEST_F(DateEntry, AWholeDateTypedAfterAClickOnALaterPartOfAColumnIsReadFromTheYear) {
    struct Row {
        const char* column;
        int at;  // the character clicked
        const char* typed;
        std::string taken;
    };
    std::vector<Row> rows;
    for (const char* typed : {"2027-01-15", "20270115"})
        for (int at : {5, 8}) rows.push_back({"riqi", at, typed, "2027-01-15"});
    for (const char* typed : {"2027-01-15", "20270115", "2023-05-10", "20230510"}) {
        const std::string digits = digitsOf(typed);
        const std::string day = digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
        for (int at : {5, 8, 11, 14}) rows.push_back({"sj", at, typed, day + " 08:30:00"});
    }
    rows.push_back({"sj", 5, "2027-01-15 14:30:05", "2027-01-15 14:30:05"});
    rows.push_back({"sj", 0, "2027-01-15 14:30:05", "2027-01-15 14:30:05"});
    rows.push_back({"sj", 0, "20270115143005", "2027-01-15 14:30:05"});
    rows.push_back({"sj", 11, "14:30:05", "2026-12-29 14:30:05"});
    rows.push_back({"sj", 11, "143005", "2026-12-29 14:30:05"});
    rows.push_back({"sj", 14, "45", "2026-12-29 08:45:00"});
    rows.push_back({"riqi", 8, "03", "2026-12-03"});
    rows.push_back({"riqi", 5, "06-01", "2026-06-01"});
    const DateTime before(*Date::make(2026, 12, 29), *Time::make(8, 30, 0));
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.column) + ", a click on character " + std::to_string(r.at) + ", \"" +
                     r.typed + "\"");
        w_->dw_1->setItem(1, r.column, Value(before));
        focusCell(w_->dw_1, 1, r.column);
        ASSERT_EQ(clickOnCharacter(r.at), r.at) << "the click did not put the caret on the part";
        typeText(r.typed);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const std::string shown = line ? line->text().toStdString() : "no line edit has the keyboard";
        EXPECT_EQ(w_->dw_1->acceptText(), 1);
        const char* format = std::string(r.column) == "sj" ? "yyyy-mm-dd hh:mm:ss" : "yyyy-mm-dd";
        EXPECT_EQ(String(w_->dw_1->getItem(1, r.column), format), r.taken) << "the cell showed " << shown;
    }
}

}  // namespace
}  // namespace vt::test
