// Every vehicle finder of the program in one table, on both back-ends: the row the clerk sees lit is the
// current row, the one Enter takes, from the moment the finder opens (preset to a text several plates
// share, or on the whole list), after a search, a move and a sort by a heading; Esc is 取消 and takes
// nothing. The lookups that open the finder count the vehicles it lists, a vehicle without a status
// among them, and Enter in the finder loads the lit one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clerk_keys.h"
#include "host_globals.h"
#include "w_vehicle_finder.h"
#include "whole_program_fixture.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

using namespace vt::test;

struct Finder {
    const char* cls;
    // The window the finder hands the vehicle to, its grid and the grid's plate column; none for a finder
    // that answers through popwindowreturn.
    const char* opener = nullptr;
    const char* grid = nullptr;
    const char* plateColumn = nullptr;
    // The opener presets it to the text through popwindowreturn.
    bool preset = false;
};

const Finder kFinders[] = {
    {"w_car_find_feiyong_new", nullptr, nullptr, nullptr, true},
    {"w_car_find_vazarad", nullptr, nullptr, nullptr, true},
    {"w_car_find_vazarad_erbao", nullptr, nullptr, nullptr, true},
    {"w_car_find_vazarad_baoan", "w_vazarad_shigu_baoan_add_new", "dw_1", "chehao", true},
    {"w_find_cp", "w_feiyong_dengji", "dw_1", "车牌号"},
    {"w_car_find_caiwu_new", "w_cheliang_feiyong_dengji_new", "dw_main", "车牌号"},
    {"w_find_cp_accecs", "w_shigu_dengji", "dw_1", "车辆牌号"},
    {"w_find_cp_accecs_lipei", "w_shigu_dengjilipei", "dw_1", "车牌号"},
    {"w_find_cp_anjie_dengji", "w_car_anjie_guanli_dengji", "dw_1", "车牌号"},
    {"w_find_cp_anjie_dengji_huankuan", "w_car_anjie_guanli_huankuan_dengji", "dw_1", "车牌号"},
    {"w_find_baoting", "w_car_baoting_dengji", "dw_1", "车牌号"},
    {"w_find_cheliang", "w_cheliang_change_dengji", "dw_1", "原车牌号"},
    {"w_find_chezhu", "w_chezhu_change_dengji", "dw_1", "车牌号"},
    {"w_find_guakao", "w_guakao_change_dengji", "dw_1", "车牌号"},
};

std::vector<std::string> plates(const vt::DataWindow* dw) {
    std::vector<std::string> out;
    for (long r = 1; r <= dw->rowCount(); ++r) out.push_back(dw->getItem(r, "车牌号码").toString());
    return out;
}

// The rows the list shows lit.
std::vector<long> lit(const vt::DataWindow* dw) {
    std::vector<long> out;
    for (long r = 1; r <= dw->rowCount(); ++r)
        if (dw->isSelected(r)) out.push_back(r);
    return out;
}

// The lit row is the current row, and the only one lit.
void expectLitIsCurrent(const vt::DataWindow* dw, const char* when) {
    ASSERT_GE(dw->getRow(), 1) << when;
    EXPECT_EQ(lit(dw), std::vector<long>{dw->getRow()}) << when << ": the current row is " << dw->getRow();
}

class VehicleFinders : public WholeProgramTest {
  protected:
    void SetUp() override {
        WholeProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_tishi", vt::Value("提示"));
        // In registration order 粤A5, 粤T12, 粤T10, 粤T1; 粤T12 carries no status.
        struct Car {
            int id;
            const char* no;
            const char* plate;
            const char* owner;
            const char* status;
        };
        for (const Car& c :
             {Car{1, "7", "粤T10", "张三", "正常经营"}, Car{2, "8", "粤T1", "李四", "正常经营"},
              Car{3, "6", "粤T12", "王五", nullptr}, Car{4, "5", "粤A5", "赵六", "正常经营"}})
            ASSERT_EQ(
                db().execute("insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态, "
                             "状态) values (:id, :no, :plate, :owner, :status, '1')",
                             {vt::Value(c.id), c.no, c.plate, c.owner,
                              c.status ? vt::Value(c.status) : vt::Value::null(vt::Type::String)}),
                0)
                << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }

    std::string plateOf(const std::string& id) {
        std::string plate;
        db().selectInto("select 车牌号码 from table_车辆登记表 where id = :id", {vt::Value(std::stol(id))},
                        {&plate});
        db().rollback();
        return plate;
    }

    // Opens the finder as its opener does (preset through popwindowreturn to "T1", held by three plates,
    // where the opener presets it), runs `act` on it and answers the plate it handed over ("" for none).
    std::string withFinder(const Finder& f, const std::function<void(w_vehicle_finder&)>& act) {
        std::string taken;
        const auto open = [&](vt::Window* opener) {
            popwindowreturn = {};
            if (f.preset) {
                popwindowreturn.leixing = "车号尾数";
                popwindowreturn.inputvalue = "T1";
            }
            bool ran = false;
            whenOpen<w_vehicle_finder>(f.cls, [&](w_vehicle_finder& finder) {
                ran = true;
                activate(finder);
                const vt::Ref<vt::Window> alive(&finder);
                act(finder);
                if (stillOpen(alive)) vt::Close(alive.get());
            });
            vt::Open(f.cls, {.parent = opener});
            drain();
            EXPECT_TRUE(ran) << f.cls << " did not open";
        };
        if (!f.opener) {
            open(nullptr);
            if (!popwindowreturn.outputvalue.empty()) taken = plateOf(popwindowreturn.outputvalue);
            return taken;
        }
        bool ran = false;
        whenOpen<vt::Window>(f.opener, [&](vt::Window& w) {
            ran = true;
            auto* grid = w.control<vt::DataWindow>(f.grid);
            ASSERT_NE(grid, nullptr) << f.opener << " has no " << f.grid;
            if (grid->getRow() < 1) grid->setRow(grid->insertRow(0));
            const long row = grid->getRow();
            open(&w);
            taken = grid->getItem(row, f.plateColumn).toString();
            closeDiscarding(&w);
        });
        vt::Open(f.opener);
        drain();
        EXPECT_TRUE(ran) << f.opener << " did not open";
        return taken;
    }
};

TEST_F(VehicleFinders, EnterTakesTheRowLitFromTheOpeningOnAndEscTakesNothing) {
    for (const Finder& f : kFinders) {
        SCOPED_TRACE(f.cls);
        // Opened, searched, moved, sorted by a heading: Enter takes the lit row.
        std::string seen;
        const std::string taken = withFinder(f, [&](w_vehicle_finder& finder) {
            vt::DataWindow* dw = finder.dw_1;
            if (f.preset) {
                EXPECT_EQ(plates(dw), (std::vector<std::string>{"粤T1", "粤T10", "粤T12"}))
                    << "opened preset, it shows what its search of the text shows";
                EXPECT_EQ(dw->getRow(), 1);
            } else {
                EXPECT_EQ(plates(dw).size(), 4u) << "the list opens whole";
            }
            expectLitIsCurrent(dw, "at the opening");
            typeOverAndEnter(finder.sle_1, "T1");
            EXPECT_EQ(plates(dw), (std::vector<std::string>{"粤T1", "粤T10", "粤T12"}));
            EXPECT_EQ(finder.focusedControl(), dw);
            EXPECT_EQ(dw->getRow(), 1);
            expectLitIsCurrent(dw, "after a search");
            press(Qt::Key_Down);
            EXPECT_EQ(dw->getRow(), 2);
            expectLitIsCurrent(dw, "after a move");
            clickCell(dw, 0, "车主姓名_t");
            expectLitIsCurrent(dw, "after a sort by a heading");
            clickRow(dw, 3);
            expectLitIsCurrent(dw, "after a click on a row");
            if (lit(dw).size() == 1) seen = dw->getItem(lit(dw)[0], "车牌号码").toString();
            reach(dw);
            const vt::Ref<vt::Window> alive(&finder);
            pressEnter();
            EXPECT_FALSE(stillOpen(alive)) << "Enter on the list did not pick";
        });
        EXPECT_FALSE(seen.empty());
        EXPECT_EQ(taken, seen) << "Enter took a row the clerk did not see lit";

        // Esc wherever the keyboard is: nothing taken.
        for (bool inList : {false, true}) {
            bool closed = false;
            const std::string none = withFinder(f, [&](w_vehicle_finder& finder) {
                reach(inList ? static_cast<vt::Control*>(finder.dw_1) : finder.sle_1);
                const vt::Ref<vt::Window> alive(&finder);
                pressEsc();
                closed = !stillOpen(alive);
            });
            EXPECT_TRUE(closed) << "Esc in " << (inList ? "the list" : "the search box") << " is 取消";
            EXPECT_EQ(none, "") << "Esc took a vehicle";
        }
    }
}

// The plate boxes that open the fee finder: a part three plates hold, one of them a vehicle without a
// status, opens it on the three, the first lit; Enter loads that one.
TEST_F(VehicleFinders, APlatePartSeveralHoldOpensTheFinderOnWhatTheLookupCountedAndEnterLoadsTheLitOne) {
    for (const char* cls : {"w_fuwuzongtai", "w_dueroll_add_shoufei"}) {
        SCOPED_TRACE(cls);
        bool ran = false;
        whenOpen<vt::Window>(cls, [&](vt::Window& w) {
            ran = true;
            activate(w);
            auto* box = w.control<vt::SingleLineEdit>("sle_chehao");
            ASSERT_NE(box, nullptr);
            typeOver(box, "T1");
            std::vector<std::string> listed;
            std::vector<long> shownLit;
            bool picked = false;
            whenOpen<w_vehicle_finder>("w_car_find_feiyong_new", [&](w_vehicle_finder& finder) {
                listed = plates(finder.dw_1);
                shownLit = lit(finder.dw_1);
                activate(finder);
                EXPECT_EQ(finder.focusedControl(), finder.dw_1);
                const vt::Ref<vt::Window> alive(&finder);
                pressEnter();
                picked = !stillOpen(alive);
                if (!picked) vt::Close(alive.get());
            });
            pressEnter();
            drain();
            EXPECT_EQ(listed, (std::vector<std::string>{"粤T1", "粤T10", "粤T12"}));
            EXPECT_EQ(shownLit, std::vector<long>{1});
            EXPECT_TRUE(picked);
            auto* card = w.control<vt::DataWindow>("dw_1");
            ASSERT_NE(card, nullptr);
            ASSERT_GE(card->rowCount(), 1);
            EXPECT_EQ(card->getItem(1, "车牌号码").toString(), "粤T1") << "not the vehicle lit in the finder";
            closeDiscarding(&w);
        });
        vt::Open(cls);
        drain();
        EXPECT_TRUE(ran) << cls << " did not open";
        vt::closeAllWindows();
        drain();
        dialogs_->clear();
    }
}

}  // namespace
