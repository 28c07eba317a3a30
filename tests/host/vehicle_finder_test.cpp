// Every vehicle finder of the program in one table, on both back-ends: each lists what its own list
// offers (the register's vehicles not laid up and of a status, the live ones, or all), opens with the
// keyboard in the list, on the whole list with its box empty whatever plate its form holds, or, where it
// is preset (the text its opener hands over, the plate the fee bill holds), on its own search of that
// text, the text in its box, reading only the vehicles its search finds; Tab runs round the box, 检索, the
// list, 确定 and 取消, and Shift+Tab back; the row the clerk sees lit is the current row, the one Enter
// takes, from the opening on, after a search, a move and a sort by a heading; Esc is 取消 and takes nothing.
// Every lookup that opens a finder opens it only on vehicles the finder lists: a text held only by vehicles
// the finder leaves out is answered as no match, and Enter in the finder loads the lit vehicle.
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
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
using Plates = std::vector<std::string>;

// What a finder's list offers of the fixture's register, whole (in registration order) and searched for
// "t1" (sorted by plate).
struct Offered {
    Plates whole;
    Plates t1;
};
// Not laid up and of a status, the cancelled one among them.
const Offered kNotLaidUp{{"粤A5", "粤T10", "粤T1", "粤T100"}, {"粤T1", "粤T10", "粤T100"}};
// The live affiliations, laid-up and status-less ones among them.
const Offered kLive{{"粤A5", "粤T12", "粤T10", "粤T1", "粤T8888", "粤K8888"}, {"粤T1", "粤T10", "粤T12"}};
// Every vehicle of the register.
const Offered kEvery{{"粤A5", "粤T12", "粤T10", "粤T1", "粤T8888", "粤K8888", "粤T100"},
                     {"粤T1", "粤T10", "粤T100", "粤T12"}};

struct Finder {
    const char* cls;
    const Offered* offers;
    // The window the finder hands the vehicle to, its grid and the grid's plate column. None for a finder
    // that answers through popwindowreturn, preset there.
    const char* opener = nullptr;
    const char* grid = nullptr;
    const char* plateColumn = nullptr;
};

const Finder kFinders[] = {
    {"w_car_find_feiyong_new", &kNotLaidUp},
    {"w_car_find_vazarad", &kNotLaidUp},
    {"w_car_find_vazarad_erbao", &kNotLaidUp},
    {"w_car_find_vazarad_baoan", &kNotLaidUp, "w_vazarad_shigu_baoan_add_new", "dw_1", "chehao"},
    {"w_find_cp", &kNotLaidUp, "w_feiyong_dengji", "dw_1", "车牌号"},
    {"w_car_find_caiwu_new", &kNotLaidUp, "w_cheliang_feiyong_dengji_new", "dw_main", "车牌号"},
    {"w_find_cp_accecs", &kLive, "w_shigu_dengji", "dw_1", "车辆牌号"},
    {"w_find_cp_accecs_lipei", &kEvery, "w_shigu_dengjilipei", "dw_1", "车牌号"},
    {"w_find_cp_anjie_dengji", &kLive, "w_car_anjie_guanli_dengji", "dw_1", "车牌号"},
    {"w_find_cp_anjie_dengji_huankuan", &kLive, "w_car_anjie_guanli_huankuan_dengji", "dw_1", "车牌号"},
    {"w_find_baoting", &kNotLaidUp, "w_car_baoting_dengji", "dw_1", "车牌号"},
    {"w_find_cheliang", &kNotLaidUp, "w_cheliang_change_dengji", "dw_1", "原车牌号"},
    {"w_find_chezhu", &kNotLaidUp, "w_chezhu_change_dengji", "dw_1", "车牌号"},
    {"w_find_guakao", &kNotLaidUp, "w_guakao_change_dengji", "dw_1", "车牌号"},
};

Plates plates(const vt::DataWindow* dw) {
    Plates out;
    for (long r = 1; r <= dw->rowCount(); ++r) out.push_back(dw->getItem(r, "车牌号码").toString());
    return out;
}

// The lit row is the current row, and the only one lit.
void expectLitIsCurrent(const vt::DataWindow* dw, const char* when) {
    ASSERT_GE(dw->getRow(), 1) << when;
    EXPECT_EQ(litRows(dw), std::vector<long>{dw->getRow()})
        << when << ": the current row is " << dw->getRow();
}

class VehicleFinders : public WholeProgramTest {
  protected:
    void SetUp() override {
        WholeProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_tishi", vt::Value("提示"));
        // In registration order 粤A5, 粤T12, 粤T10, 粤T1, 粤T8888, 粤K8888, 粤T100. 粤T12 carries no status,
        // 粤T8888 and 粤K8888, both of 孙八, are laid up, 粤T100's affiliation is cancelled.
        struct Car {
            int id;
            const char* no;
            const char* plate;
            const char* owner;
            const char* status;
            const char* live;
        };
        for (const Car& c :
             {Car{1, "7", "粤T10", "张三", "正常经营", "1"}, Car{2, "8", "粤T1", "李四", "正常经营", "1"},
              Car{3, "6", "粤T12", "王五", nullptr, "1"}, Car{4, "5", "粤A5", "赵六", "正常经营", "1"},
              Car{5, "91", "粤T8888", "孙八", "已报停", "1"}, Car{6, "92", "粤K8888", "孙八", "已报停", "1"},
              Car{7, "93", "粤T100", "钱七", "已注销", "0"}})
            ASSERT_EQ(
                db().execute("insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态, "
                             "状态) values (:id, :no, :plate, :owner, :status, :live)",
                             {vt::Value(c.id), c.no, c.plate, c.owner,
                              c.status ? vt::Value(c.status) : vt::Value::null(vt::Type::String), c.live}),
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

    // Opens the finder as its opener does, over `preset` (the plate the opener's record holds, or the
    // plate text handed over through popwindowreturn), runs `act` on it and answers the plate it handed
    // over ("" for none).
    std::string withFinder(const Finder& f, const std::string& preset,
                           const std::function<void(w_vehicle_finder&)>& act) {
        std::string taken;
        const auto open = [&](vt::Window* opener) {
            popwindowreturn = {};
            if (!f.opener) {
                popwindowreturn.leixing = "车号尾数";
                popwindowreturn.inputvalue = preset;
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
            grid->setItem(row, f.plateColumn, vt::Value(preset));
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

TEST_F(VehicleFinders, EachOpensOnItsSearchOfItsPresetWithTheKeyboardInTheList) {
    for (const Finder& f : kFinders) {
        for (const std::string held : {"", "t1", "粤B12399"}) {
            SCOPED_TRACE(std::string(f.cls) + (held.empty() ? ", opened on no text" : ", over " + held));
            // The opener's text where it presets the finder; a plate the form holds presets nothing.
            const bool presets = !held.empty() && !f.opener;
            const std::string preset = presets ? held : "";
            if (held == "粤B12399" && presets) continue;  // a text the list lacks empties a preset finder
            const std::string taken = withFinder(f, held, [&](w_vehicle_finder& finder) {
                vt::DataWindow* dw = finder.dw_1;
                EXPECT_EQ(plates(dw), preset.empty() ? f.offers->whole : f.offers->t1);
                if (!preset.empty()) {
                    EXPECT_EQ(dw->model().rowCountOf(vt::dw::Buffer::Filter), 0)
                        << "the opening read vehicles its search does not find";
                }
                EXPECT_EQ(finder.sle_1->text(), preset) << "the search box shows what it searched";
                EXPECT_TRUE(finder.rb_2->checked());
                EXPECT_EQ(finder.focusedControl(), dw) << "the keyboard is not in the list";
                EXPECT_EQ(dw->getRow(), 1);
                expectLitIsCurrent(dw, "at the opening");
                const vt::Ref<vt::Window> alive(&finder);
                pressEnter();
                EXPECT_FALSE(stillOpen(alive)) << "Enter at the opening did not pick";
            });
            EXPECT_EQ(taken, preset.empty() ? f.offers->whole[0] : f.offers->t1[0])
                << "Enter at the opening took another vehicle than the lit one";
        }
    }
}

// Tab from the list runs 确定, 取消, the search box, 检索 and back to the list; Shift+Tab the other way
// round. A text typed into the box reached by Tab searches on Enter.
TEST_F(VehicleFinders, TabRunsRoundTheSearchBoxTheButtonsAndTheList) {
    for (const Finder& f : kFinders) {
        SCOPED_TRACE(f.cls);
        withFinder(f, "", [&](w_vehicle_finder& finder) {
            const std::vector<vt::Control*> round{finder.cb_2, finder.cb_3, finder.sle_1, finder.cb_1,
                                                  finder.dw_1};
            const auto name = [&] {
                const vt::Control* c = finder.focusedControl();
                return c ? c->name() : std::string("nothing");
            };
            ASSERT_EQ(finder.focusedControl(), finder.dw_1);
            for (vt::Control* next : round) {
                pressTab();
                EXPECT_EQ(finder.focusedControl(), next)
                    << "Tab went to " << name() << ", not " << next->name();
            }
            for (auto it = round.rbegin() + 1; it != round.rend(); ++it) {
                press(Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_EQ(finder.focusedControl(), *it)
                    << "Shift+Tab went to " << name() << ", not " << (*it)->name();
            }
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(finder.focusedControl(), finder.dw_1) << "Shift+Tab from 确定 went to " << name();
            // Into the box by Tab, a text and Enter: its search.
            for (int i = 0; i < 3; ++i) pressTab();
            ASSERT_EQ(finder.focusedControl(), finder.sle_1) << name();
            typeText("T1");
            pressEnter();
            EXPECT_EQ(plates(finder.dw_1), f.offers->t1);
        });
    }
}

TEST_F(VehicleFinders, EnterTakesTheRowLitAfterASearchAMoveAndASortAndEscTakesNothing) {
    for (const Finder& f : kFinders) {
        SCOPED_TRACE(f.cls);
        std::string seen;
        const std::string taken = withFinder(f, "", [&](w_vehicle_finder& finder) {
            vt::DataWindow* dw = finder.dw_1;
            typeOverAndEnter(finder.sle_1, "T1");
            EXPECT_EQ(plates(dw), f.offers->t1);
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
            if (litRows(dw).size() == 1) seen = dw->getItem(litRows(dw)[0], "车牌号码").toString();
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
            const std::string none = withFinder(f, "", [&](w_vehicle_finder& finder) {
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

// A lookup box that opens the finder for several vehicles, and what it takes: a part of the text or the
// whole text (a whole plate is one vehicle's: only a part or a name is held by several).
struct LookupBox {
    const char* window;
    const char* box;
    bool part;
    int told = 0;  // the boxes the window shows about a vehicle it loaded (no case, no settled claim)
};

const LookupBox kLookupBoxes[] = {
    {"w_fuwuzongtai", "sle_chehao", true},
    {"w_fuwuzongtai", "sle_chezhu", true},
    {"w_fuwuzongtai7", "sle_chehao", true},
    {"w_dueroll_add_shoufei", "sle_chehao", true},
    {"w_dueroll_add_shoufei", "sle_chezhu", true},
    {"w_car_vazarad_erbao_add", "sle_chehao", true},
    {"w_car_vazarad_erbao_add", "sle_chezhu", true},
    {"w_car_vazarad_info_add", "sle_chehao", true},
    {"w_car_vazarad_info_add", "sle_chezhu", true},
    {"w_car_vazarad_case_search", "sle_chehao", true},
    {"w_car_vazarad_case_search", "sle_chezhu", true},
    {"w_vazarad_shigu_baoan_add", "sle_chehao", true},
    {"w_vazarad_lipeijindu_chaxun", "sle_chehao", true, 1},
    {"w_vazarad_jiesuan_print", "sle_chehao", true, 1},
    {"w_dueroll_add", "sle_chehao", true},
    {"w_dueroll_add", "sle_chezhu", false},
    {"w_dueroll_year_add", "sle_chezhu", false},
    {"w_vazarad_shigu_baoan_jiesuan", "sle_chezhu", false},
    {"w_qiankuan_add", "sle_chezhu", false},
    {"w_shoukuan_add", "sle_chezhu", false},
};

// Types `text` and Enter into the box; answers how often a vehicle finder opened, `act` run on each.
int typeIntoLookup(vt::SingleLineEdit* box, const std::string& text,
                   const std::function<void(w_vehicle_finder&)>& act) {
    int finders = 0;
    // The finder is modal: it is looked for while it waits, from its own event loop.
    QTimer watch;
    watch.setInterval(20);
    bool busy = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (busy) return;
        for (const char* cls : {"w_car_find_feiyong_new", "w_car_find_vazarad"}) {
            auto* f = vt::openInstance<w_vehicle_finder>(cls);
            if (!f) continue;
            busy = true;
            ++finders;
            const vt::Ref<vt::Window> alive(f);
            activate(*f);
            act(*f);
            if (stillOpen(alive)) vt::Close(alive.get());
            busy = false;
        }
    });
    watch.start();
    typeOverAndEnter(box, text);
    drain();
    watch.stop();
    return finders;
}

void expectTheFinderOnWhatItListsLoadsTheLitOne(vt::Window& w, vt::SingleLineEdit* box) {
    std::vector<Plates> listed;
    std::vector<long> shownLit;
    bool picked = false;
    EXPECT_EQ(typeIntoLookup(box, "T1",
                             [&](w_vehicle_finder& finder) {
                                 listed.push_back(plates(finder.dw_1));
                                 shownLit = litRows(finder.dw_1);
                                 EXPECT_EQ(finder.sle_1->text(), "T1");
                                 EXPECT_EQ(finder.focusedControl(), finder.dw_1);
                                 const vt::Ref<vt::Window> alive(&finder);
                                 pressEnter();
                                 picked = !stillOpen(alive);
                             }),
              1);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], kNotLaidUp.t1);
    EXPECT_EQ(shownLit, std::vector<long>{1});
    EXPECT_TRUE(picked);
    EXPECT_TRUE(vt::test::gridShows(w, "粤T1")) << "the vehicle lit in the finder is not loaded";
}

TEST_F(VehicleFinders, EveryLookupOpensTheFinderOnlyOnVehiclesItListsAndEnterLoadsTheLitOne) {
    for (const LookupBox& b : kLookupBoxes) {
        SCOPED_TRACE(std::string(b.window) + " " + b.box);
        const bool plate = std::string_view(b.box) == "sle_chehao";
        bool ran = false;
        whenOpen<vt::Window>(b.window, [&](vt::Window& w) {
            ran = true;
            activate(w);
            auto* box = w.control<vt::SingleLineEdit>(b.box);
            ASSERT_NE(box, nullptr);
            const auto none = [](w_vehicle_finder&) {};
            // What the box says when nothing matches.
            dialogs_->answerMessageBox(1);
            EXPECT_EQ(typeIntoLookup(box, plate ? "粤Z0000" : "无此人", none), 0);
            ASSERT_EQ(dialogs_->pendingAnswers(), 0u) << "no match said nothing";
            const std::string noMatch = lastShown(*dialogs_).text;
            // Two vehicles the finder leaves out (laid up) hold the text: no match, and no empty finder.
            dialogs_->answerMessageBox(1);
            std::vector<Plates> listed;
            const auto note = [&](w_vehicle_finder& finder) { listed.push_back(plates(finder.dw_1)); };
            EXPECT_EQ(typeIntoLookup(box, plate ? "8888" : "孙八", note), 0)
                << "a finder opened on " << (listed.empty() || listed[0].empty() ? "nothing" : listed[0][0]);
            EXPECT_EQ(dialogs_->pendingAnswers(), 0u) << "the text only laid-up vehicles hold said nothing";
            while (dialogs_->pendingAnswers() > 0) dialogs_->withdrawLastAnswer();
            EXPECT_EQ(lastShown(*dialogs_).text, noMatch) << "not answered as no match";
            // A part that three listed vehicles hold (one of them cancelled) and one without a status: the
            // finder opens on the three it lists, the first lit, and Enter loads it.
            if (plate && b.part) {
                for (int i = 0; i < b.told; ++i) dialogs_->answerMessageBox(1);
                expectTheFinderOnWhatItListsLoadsTheLitOne(w, box);
            }
            closeDiscarding(&w);
        });
        vt::Open(b.window);
        drain();
        EXPECT_TRUE(ran) << b.window << " did not open";
        vt::closeAllWindows();
        drain();
        dialogs_->clear();
    }
}

}  // namespace
