// A date-time picker's value as text, by the picker's exact style. The value goes in through the picker's own
// function, as the scripts set it: what is tested is the text function, not a form.
#include <gtest/gtest.h>

#include "f_getdate.h"
#include "register_search.h"
#include "uo_comctl_datetime.h"
#include "window_fixture.h"

namespace {

class w_pickers : public vt::Window {
  public:
    uo_comctl_datetime* uo_1;
    w_pickers() {
        setClassName("w_pickers");
        resize(1200, 400);
        uo_1 = add<uo_comctl_datetime>("uo_1", {20, 20, 500, 80});
    }
};

class PickerText : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_search();
        vt::registerClass<w_pickers>("w_pickers");
        w = vt::Open("w_pickers").as<w_pickers>();
        ASSERT_NE(w, nullptr);
    }
    w_pickers* w = nullptr;
};

TEST_F(PickerText, FollowsTheExactStyle) {
    const vt::DateTime value(*vt::Date::make(2009, 3, 5), *vt::Time::make(20, 5, 9));
    struct Case {
        long style;
        const char* text;
    };
    for (const Case& c :
         {Case{0x46000000, "2009/03/05"}, Case{0x46000001, "2009/03/05"}, Case{0x46000002, "2009/03/05"},
          Case{0x46000004, "2009/03/05"}, Case{0x46000020, "2009/03/05"}, Case{0x46000009, "20:05:09"},
          Case{0x46000003, ""}, Case{0x56000000, ""}}) {
        w->uo_1->style = c.style;
        w->uo_1->of_setdate(vt::Value(value));
        EXPECT_EQ(f_getdate(w->uo_1), c.text) << std::hex << c.style;
    }
}

TEST_F(PickerText, EmptyPickerIsNoneWhateverTheStyleAndNoPickerIsEmpty) {
    for (long style : {0x46000000L, 0x46000009L, 0x46000003L}) {
        w->uo_1->style = style;
        w->uo_1->of_setdate(vt::Value::null(vt::Type::DateTime));
        EXPECT_EQ(f_getdate(w->uo_1), "[NONE]") << std::hex << style;
    }
    EXPECT_EQ(f_getdate(nullptr), "");
}

}  // namespace
