// The string and window helpers: the missing-string test, replace-all with its refusals, and the window a
// window belongs to.
#include <gtest/gtest.h>

#include "f_getparentwindow.h"
#include "f_replaceall.h"
#include "f_str_isnull.h"
#include "window_fixture.h"

namespace {

using vt::Value;

// Only the null value, an empty text and ordinary spaces count as missing. Other blank characters
// are content, so a helper that trimmed all whitespace would fail the tab and full-width cases.
TEST(StrIsNull, NullEmptyAndSpacesOnlyAreMissing) {
    EXPECT_TRUE(f_str_isnull(Value()));
    EXPECT_TRUE(f_str_isnull(Value("")));
    EXPECT_TRUE(f_str_isnull(Value("   ")));
    EXPECT_FALSE(f_str_isnull(Value("\t")));
    EXPECT_FALSE(f_str_isnull(Value(" a ")));
    EXPECT_FALSE(f_str_isnull(Value("\u3000"))) << "the full-width space is content";
}

// One call per row: the four arguments in call order, then the result. They are Value rather than
// string or long so that a row can pass null as the text or the start position and expect null
// back.
struct ReplaceCase {
    const char* name;
    Value str, str1, str2, pos1;
    Value expected;
};

// A refusal raises no error: the text comes back unchanged, so the refused rows expect their own
// first argument. Because an empty replacement is refused too, the function cannot be used to
// delete text.
TEST(ReplaceAll, ReplacesEveryOccurrenceFromThePositionAndRefusesMissingTexts) {
    // In from_position_3 the first pair lies before the start and stays: "abab" from 3 gives
    // "abx". In gbk_start_after_first the four characters start at bytes 1, 3, 5 and 7, so a start
    // at 5 skips the first 额 and replaces the one at 7.
    const ReplaceCase cases[] = {
        {"every_occurrence", "a^tb^tc", "^t", "\t", 1, "a\tb\tc"},
        {"line_breaks", "x^r^ny", "^r^n", "\r\n", 1, "x\r\ny"},
        {"no_occurrence", "abc", "x", "y", 1, "abc"},
        {"empty_replacement_refused", "abc", "b", "", 1, "abc"},
        {"blank_replacement_refused", "abc", "b", " ", 1, "abc"},
        {"blank_search_refused", "a b", " ", "x", 1, "a b"},
        {"search_longer_than_text", "ab", "abc", "x", 1, "ab"},
        {"from_position_3", "abab", "ab", "x", 3, "abx"},
        {"start_beyond_length", "abab", "ab", "x", 5, "abab"},
        {"case_matters", "Abc", "a", "x", 1, "Abc"},
        {"no_overlaps", "aaaa", "aa", "b", 1, "bb"},
        {"inserted_text_not_searched_again", "aa", "a", "aa", 1, "aaaa"},
        {"null_start", "abc", "b", "x", Value(), "abc"},
        {"null_text", Value(), "b", "x", 1, Value()},
        // Positions count GBK bytes: 金 is two bytes, so "额" starts at byte 3.
        {"gbk_positions", "金额金额", "额", "x", 3, "金x金x"},
        {"gbk_start_after_first", "金额金额", "额", "x", 5, "金额金x"},
    };
    for (const ReplaceCase& c : cases) {
        const Value got = f_replaceall(c.str, c.str1, c.str2, c.pos1);
        // Nullness is compared on its own, so that null_text fails if an empty text comes back,
        // whatever toString gives for null.
        EXPECT_EQ(got.isNull(), c.expected.isNull()) << c.name;
        EXPECT_EQ(got.toString(), c.expected.toString()) << c.name;
    }
}

class w_gt_frame : public vt::Window {
  public:
    w_gt_frame() {
        setClassName("w_gt_frame");
        setWindowType(vt::WindowType::MDIHelp);
        resize(4000, 3000);
    }
};
// Sets no window type; it becomes a sheet by being opened through OpenSheet on the frame.
class w_gt_sheet : public vt::Window {
  public:
    w_gt_sheet() { setClassName("w_gt_sheet"); }
};
class w_gt_child : public vt::Window {
  public:
    w_gt_child() {
        setClassName("w_gt_child");
        setWindowType(vt::WindowType::Child);
        resize(800, 600);
    }
};
class w_gt_popup : public vt::Window {
  public:
    w_gt_popup() {
        setClassName("w_gt_popup");
        setWindowType(vt::WindowType::Popup);
    }
};
// Asks the question inside its own open event and closes there, so the test does not have to act
// on an open dialog.
class w_gt_response : public vt::Window {
  public:
    w_gt_response() {
        setClassName("w_gt_response");
        setWindowType(vt::WindowType::Response);
        on("open", [this](vt::Args&) {
            ownParent = f_getparentwindow(this) == this;
            vt::Close(this);
        });
    }
    // Static, so that the answer outlives the window that wrote it. It has to be reset before the
    // dialog opens, or an earlier true would pass the check.
    static inline bool ownParent = false;
};

class GetParentWindow : public vt::test::WindowFixture {
  protected:
    // The tests open windows by name, so each class must be registered before the first Open.
    void SetUp() override {
        WindowFixture::SetUp();
        vt::registerClass<w_gt_frame>("w_gt_frame");
        vt::registerClass<w_gt_sheet>("w_gt_sheet");
        vt::registerClass<w_gt_child>("w_gt_child");
        vt::registerClass<w_gt_popup>("w_gt_popup");
        vt::registerClass<w_gt_response>("w_gt_response");
    }
};

// Builds one tree: a sheet and a child on the frame, a pop-up on the sheet, and a child on the
// pop-up. Having a parent is not enough to belong to it: the pop-up and the response dialog have
// one and still answer with themselves.
TEST_F(GetParentWindow, SheetsAndChildrenBelongToTheirFrameOrParentOtherWindowsToThemselves) {
    vt::Window* frame = vt::Open("w_gt_frame").get();
    ASSERT_NE(frame, nullptr);
    vt::Window* sheet = vt::OpenSheet("w_gt_sheet", frame).get();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(f_getparentwindow(sheet), frame) << "a sheet";
    EXPECT_EQ(f_getparentwindow(frame), frame) << "the frame";

    vt::Window* childInFrame = vt::Open("w_gt_child", {.parent = frame}).get();
    ASSERT_NE(childInFrame, nullptr);
    EXPECT_EQ(f_getparentwindow(childInFrame), frame) << "a child window inside the frame";

    vt::Window* popup = vt::Open("w_gt_popup", {.parent = sheet}).get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(f_getparentwindow(popup), popup) << "a pop-up over a sheet";
    // childInFrame is still open under the same class name, hence several = true for a second
    // instance.
    vt::Window* childOfPopup = vt::Open("w_gt_child", {.parent = popup, .several = true}).get();
    ASSERT_NE(childOfPopup, nullptr);
    EXPECT_EQ(f_getparentwindow(childOfPopup), frame) << "the climb passes the pop-up and finds the frame";

    w_gt_response::ownParent = false;
    vt::Open("w_gt_response", {.parent = sheet});
    EXPECT_TRUE(w_gt_response::ownParent) << "a response dialog over a sheet is its own";
    EXPECT_EQ(f_getparentwindow(nullptr), nullptr);
}

// With no frame to find, the climb falls back to the direct parent, here a pop-up that was itself
// opened without one.
TEST_F(GetParentWindow, AChildOutsideAnyFrameBelongsToItsParent) {
    vt::Window* owner = vt::Open("w_gt_popup").get();
    ASSERT_NE(owner, nullptr);
    vt::Window* child = vt::Open("w_gt_child", {.parent = owner}).get();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(f_getparentwindow(child), owner);
    EXPECT_EQ(f_getparentwindow(owner), owner) << "a pop-up without a frame";
}

}  // namespace
