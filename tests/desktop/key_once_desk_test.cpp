// One key press runs its action once in every window that maps a key to one: the F-keys and Esc of the
// windows' key events, Enter on a default button, Esc on a cancel button. The key goes through the X
// server to the focused widget, as the clerk presses it, and every box the action shows is the toolkit's
// own, closed through the X server by Enter, by Esc or by a click on its button.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "deliverables.h"
#include "host.h"
#include "platform/platform.h"
#include "program_on_the_desk.h"
#include "real_desktop.h"
#include "str_system.h"
#include "toolkit_boxes.h"
#include "window/dialogs.h"
#include "window/registry.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

namespace desk = vt::test::desktop;

using KeyOnceDesk = ProgramOnTheDesk;

enum class Closing { Enter, Esc, Click };

const char* nameOf(Closing how) {
    return how == Closing::Enter ? "Enter" : how == Closing::Esc ? "Esc" : "a click";
}

// Closes every message box once it shows, through the X server as `how` says, and notes its text; a
// window the action opened is left by Esc.
class BoxCloser {
  public:
    BoxCloser(Closing how, const QWidget* own) : how_(how), own_(own) {
        timer_.setInterval(40);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    std::vector<std::string> texts;
    bool showing() const {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != own_ && modal->isVisible();
    }

  private:
    void tick() {
        if (busy_) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == own_ || !modal->isVisible()) return;
        // Once the window manager has it active, with the keyboard in it.
        if (desk::activeWindow() != desk::xWindow(modal) && ++waitedActive_ < 40) return;
        waitedActive_ = 0;
        busy_ = true;
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!modal->property("seen").toBool()) {
            modal->setProperty("seen", true);
            texts.push_back(box ? box->text().toStdString() : "window " + modal->windowTitle().toStdString());
        } else if (!box || how_ == Closing::Esc) {
            desk::key(XK_Escape);
        } else if (how_ == Closing::Enter) {
            desk::key(XK_Return);
        } else {
            QAbstractButton* b = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                                      : box->buttons().front();
            desk::click(b);
        }
        busy_ = false;
    }
    Closing how_;
    const QWidget* own_;
    QTimer timer_;
    bool busy_ = false;
    int waitedActive_ = 0;
};

// One window and a key it maps: the button whose press the key runs (none where the key closes the
// window itself).
struct KeyRow {
    const char* window;
    const char* key;  // "F1", "F4", "F5", "Enter", "Esc", "Ctrl+S" or "Ctrl+X"
    const char* runs;
    const char* from = nullptr;  // the control with the keyboard at the press, where not the one at open
};

void pressKey(const std::string& key) {
    static const std::map<std::string, unsigned long> syms = {
        {"F1", XK_F1},      {"F4", XK_F4},    {"F5", XK_F5},    {"Enter", XK_Return},
        {"Esc", XK_Escape}, {"Ctrl+S", XK_s}, {"Ctrl+X", XK_x},
    };
    if (key.starts_with("Ctrl+"))
        desk::key(syms.at(key), {XK_Control_L});
    else
        desk::key(syms.at(key));
}

// The entry forms whose key event saves on F5, as their 保存 does, and closes the form on Esc.
const char* const kSavedByF5[] = {
    "w_guakao_dengji",
    "w_guakao_dengji_search_view",
    "w_feiyong_dengji",
    "w_cheliang_caiwu_shouzhi",
    "w_car_anjie_guanli_dengji",
    "w_car_anjie_guanli_huankuan_dengji",
    "w_shigu_dengji",
    "w_shigu_dengjilipei",
    "w_car_baoting_dengji",
    "w_cheliang_change_dengji",
    "w_chezhu_change_dengji",
    "w_guakao_change_dengji",
    "w_car_erjiweiu_daoqi_chuli",
    "w_car_feiyong_daoqi_chuli",
    "w_car_guakao_daoqi_chuli",
    "w_car_nianshen_daoqi_chuli",
    "w_car_vazarad_daoqi_chuli",
    "w_car_yingyunzheng_daoqi_chuli",
};

// A row naming an ancestor holds for every window descending from it.
const std::vector<KeyRow> kKeyRows = [] {
    std::vector<KeyRow> rows = {
        {"w_parent_base", "F5", "cb_3"},
        {"w_parent_base", "Esc", nullptr},
        {"diglog_frame", "F4", "uo_cb_1"},
        {"diglog_frame", "F5", "uo_cb_3"},
        {"diglog_frame", "Esc", nullptr},
        {"w_vehicle_finder", "Enter", "cb_1", "sle_1"},
        {"wroot_sheet", "F1", nullptr},
        {"w_center", "Esc", nullptr},
        {"w_master", "Esc", nullptr},
        {"w_jbxx", "Ctrl+S", nullptr},
        {"w_jbxx", "Ctrl+X", nullptr},
        {"w_change_password", "F5", "cb_3", "cb_3"},
        {"w_vazarad_shigu_baoan_add_new", "F5", "cb_3", "cb_3"},
        {"w_vazarad_shigu_baoan_add_new", "Esc", nullptr},
        {"w_restore", "F5", nullptr},
        {"w_restore", "Esc", nullptr},
        {"w_about", "Esc", nullptr},
        {"w_dw_print_preview_popup", "Esc", nullptr},
        {"w_xsmx_xp", "Enter", "cb_1", "cb_1"},
        {"w_car_vazarad_erbao_add", "Esc", "cb_exit.command_button"},
        {"w_car_vazarad_erbao_banli", "Esc", "cb_exit.command_button"},
        {"w_car_vazarad_erbao_jiesuan", "Esc", "cb_exit.command_button"},
        {"w_vazarad_shigu_baoan_add", "Esc", "cb_exit.command_button"},
        {"w_vazarad_shigu_baoan_lipei", "Esc", "cb_exit.command_button"},
        {"w_vazarad_shigu_baoan_peifu", "Esc", "cb_exit.command_button"},
        {"w_vazarad_shigu_baoan_tijiao", "Esc", "cb_exit.command_button"},
        {"w_b_tx_setup", "Esc", "cb_2"},
        {"w_b_tx_setup2", "Esc", "cb_2"},
        {"w_b_tx_setup6", "Esc", "cb_2"},
        {"w_baoxiangongs_xinxi_weihu", "Esc", "cb_6"},
        {"w_blank_infor_weihu", "Esc", "cb_6"},
        {"w_bus_color_weihu", "Esc", "cb_6"},
        {"w_bus_lleixing_weihu", "Esc", "cb_6"},
        {"w_bus_quyu_weihu", "Esc", "cb_6"},
        {"w_bus_vazarad_zhonglei_weihu", "Esc", "cb_6"},
        {"w_cheliang_feiyong_dengji_new", "Esc", "cb_4"},
        {"w_cheliang_feiyong_dengji_new5", "Esc", "cb_4"},
        {"w_cheliang_feiyong_dengji_new_design", "Esc", "cb_4"},
        {"w_cheliang_feiyong_dengji_new_test", "Esc", "cb_4"},
        {"w_data_dele_all", "Esc", "cb_cancel"},
        {"w_doyouknow", "Enter", "cb_close"},
        {"w_doyouknow", "Esc", "cb_close"},
        {"w_dueroll_add", "Esc", "cb_1"},
        {"w_dueroll_add_shoufei", "Esc", "cb_1"},
        {"w_dueroll_add_shoufei_new", "Esc", "cb_1"},
        {"w_dueroll_add_year_shoufei", "Esc", "cb_1"},
        {"w_dueroll_year_add", "Esc", "cb_1"},
        {"w_dw_statistic", "Esc", "cb_cancel"},
        {"w_dwselectcode", "Enter", "cb_query"},
        {"w_dwselectcode", "Esc", "cb_cancel"},
        {"w_error_trap", "Enter", "cb_print"},
        {"w_error_trap", "Esc", "cb_continue"},
        {"w_feiyongqiankuan_huankuan_add", "Esc", "cb_exit"},
        {"w_goods_unit", "Esc", "cb_6"},
        {"w_haikuanjihua_add", "Esc", "cb_exit"},
        {"w_haikuanjihua_chaxun", "Esc", "cb_exit"},
        {"w_haikuanjihua_haikuan_add", "Esc", "cb_exit"},
        {"w_login", "Enter", "cb_ok"},
        {"w_login", "Esc", "cb_cancel"},
        {"w_print_setup", "Enter", "cb_1"},
        {"w_print_setup", "Esc", "cb_2"},
        {"w_printtool", "Esc", "cb_cancel"},
        {"w_qiankuan_add", "Esc", "cb_exit"},
        {"w_shoufei_leibei_weihu", "Esc", "cb_6"},
        {"w_shoufei_nian_weihu", "Esc", "cb_6"},
        {"w_shoufei_nianyue_weihu", "Esc", "cb_6"},
        {"w_shoukuan_add", "Esc", "cb_exit"},
        {"w_shoukuan_add67", "Esc", "cb_exit"},
        {"w_sms_anjiedaoqi_main", "Esc", "cb_close"},
        {"w_sms_erjiwei_main", "Esc", "cb_close"},
        {"w_sms_guakao_main", "Esc", "cb_close"},
        {"w_sms_guakaoall_main", "Esc", "cb_close"},
        {"w_sms_jiaofei_time_main", "Esc", "cb_close"},
        {"w_sms_nianshen_main", "Esc", "cb_close"},
        {"w_sms_qianfei_main", "Esc", "cb_close"},
        {"w_sms_vazarad_main", "Esc", "cb_close"},
        {"w_sms_yingyunzheng_main", "Esc", "cb_close"},
        {"w_sys_sms_setup", "Esc", "cb_2"},
        {"w_system_locked", "Enter", "cb_3"},
        {"w_vazarad_baoanfangshi_weihu", "Esc", "cb_6"},
        {"w_vazarad_shigu_baoan_yibanli", "Esc", "cb_2"},
    };
    for (const char* form : kSavedByF5) {
        rows.push_back({form, "F5", "cb_3"});
        rows.push_back({form, "Esc", nullptr});
    }
    return rows;
}();

// What a window maps to an action, found in its definition: a key event of its own or of one of its
// controls, a default button (Enter) and a cancel button (Esc).
struct Mapped {
    bool keyEvent = false;
    std::string defaultButton, cancelButton;
    std::vector<const KeyRow*> rows;  // the rows that hold for it
};

void findMapped(const vt::Container& holder, Mapped& m, const std::string& path = "") {
    for (vt::Control* c : holder.controls()) {
        const std::string name = path + c->name();
        if (c->hasScript("key")) m.keyEvent = true;
        if (c->isDefaultButton() && m.defaultButton.empty()) m.defaultButton = name;
        if (c->isCancelButton() && m.cancelButton.empty()) m.cancelButton = name;
        if (auto* inner = dynamic_cast<vt::Container*>(c)) findMapped(*inner, m, name + ".");
    }
}

// The control a path of names leads to ("cb_exit.command_button": a control inside a user object).
vt::Control* controlAt(const vt::Container& holder, const std::string& path) {
    const size_t dot = path.find('.');
    vt::Control* c = holder.control(path.substr(0, dot));
    if (dot == std::string::npos || !c) return c;
    auto* inner = dynamic_cast<vt::Container*>(c);
    return inner ? controlAt(*inner, path.substr(dot + 1)) : nullptr;
}

// Every window class of the program with a key mapped to an action.
std::map<std::string, Mapped> windowsWithMappedKeys() {
    std::map<std::string, Mapped> out;
    for (const std::string& name : vt::classes().names()) {
        if (vt::classes().resolve(name) != name) continue;  // a second name
        std::unique_ptr<vt::Object> made = vt::classes().create(name);
        auto* w = dynamic_cast<vt::Window*>(made.get());
        if (!w) continue;
        // The controls made up as the open makes them up (a picture button sets its own button's
        // cancel setting then).
        w->constructControls();
        Mapped m;
        m.keyEvent = w->hasScript("key");
        findMapped(*w, m);
        if (!m.keyEvent && m.defaultButton.empty() && m.cancelButton.empty()) continue;
        for (const KeyRow& r : kKeyRows)
            if (w->isA(r.window)) m.rows.push_back(&r);
        out[name] = m;
    }
    return out;
}

// The windows that open only on the work of the window that opens them (the list they filter, the print
// job they set up, the report they preview), which an open by name alone does not hand them: their rows
// are not pressed here.
const std::set<std::string> kOpenOnAnothersWork = {
    "w_dw_filter",
    "w_dw_print_preview_popup",
    "w_dwselectcode",
    "w_printtool",
};

// The windows whose key event only moves through a list, with no action to run.
const std::set<std::string> kKeysOnlyMove = {
    "w_car_vazarad_info_add",
};

// Counts the runs of `event` on `o`, each counted as it starts.
void countRuns(vt::Object* o, const char* event, int& runs) {
    o->on(
        event,
        [o, &runs](vt::Args& a) -> vt::Value {
            ++runs;
            return o->callAncestor(a);
        },
        vt::ScriptMode::Override);
}

TEST_F(KeyOnceDesk, EveryWindowWithAMappedKeyHasItsRows) {
    std::string missing;
    for (const auto& [cls, m] : windowsWithMappedKeys()) {
        if (kKeysOnlyMove.count(cls)) continue;
        const auto has = [&](const std::string& key, const std::string& runs) {
            return std::any_of(m.rows.begin(), m.rows.end(), [&](const KeyRow* r) {
                return key.empty() || (r->key == key && (runs.empty() || (r->runs && r->runs == runs)));
            });
        };
        if (m.keyEvent && !has("", "")) missing += "\n  " + cls + ": its key event";
        if (!m.defaultButton.empty() && !has("Enter", m.defaultButton))
            missing += "\n  " + cls + ": Enter on " + m.defaultButton;
        // A window whose key event takes Esc closes by it before its cancel button hears it.
        if (!m.cancelButton.empty() && !has("Esc", m.keyEvent ? "" : m.cancelButton))
            missing += "\n  " + cls + ": Esc on " + m.cancelButton;
    }
    EXPECT_TRUE(missing.empty()) << "windows with a mapped key and no row:" << missing;
}

TEST_F(KeyOnceDesk, OnePressRunsItsActionOnceHoweverItsBoxesClose) {
    std::vector<std::pair<std::string, const KeyRow*>> pressed;
    for (const auto& [cls, m] : windowsWithMappedKeys())
        for (const KeyRow* r : m.rows) pressed.emplace_back(cls, r);
    for (const auto& [cls, r] : pressed) {
        if (kOpenOnAnothersWork.count(cls)) continue;
        const KeyRow row{cls.c_str(), r->key, r->runs, r->from};
        for (const Closing how : {Closing::Enter, Closing::Esc, Closing::Click}) {
            SCOPED_TRACE(cls + ", " + row.key + ", boxes closed by " + nameOf(how));
            auto boxes = std::make_unique<vt::test::ToolkitBoxes>();
            boxes->path = QDir(dir_).filePath("key-once.bak").toStdString();
            vt::setDialogService(std::move(boxes));
            int keys = 0, presses = 0;
            bool ran = false;
            std::vector<std::string> shown;
            const auto act = [&] {
                vt::Window* w = vt::openInstance(row.window);
                if (!w || ran) return;
                ran = true;
                vt::Ref<vt::Window> alive(w);
                desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(w->widget()); });
                desk::settle(150);
                countRuns(w, "key", keys);
                if (row.runs) {
                    vt::Control* button = controlAt(*w, row.runs);
                    ASSERT_NE(button, nullptr) << row.runs;
                    countRuns(button, "clicked", presses);
                }
                if (row.from) {
                    vt::Control* from = controlAt(*w, row.from);
                    ASSERT_NE(from, nullptr) << row.from;
                    // A button is reached by Tab, as a click would press it.
                    if (dynamic_cast<vt::CommandButton*>(from))
                        from->setFocus();
                    else
                        desk::click(from->widget());
                    desk::settle(50);
                }
                BoxCloser closer(how, w->widget());
                pressKey(row.key);
                // A second run would start as the last box closes.
                QElapsedTimer waited;
                waited.start();
                for (int quiet = 0; quiet < 6 && waited.elapsed() < 20000; ++quiet) {
                    desk::settle(60);
                    if (closer.showing()) quiet = 0;
                }
                if (closer.showing()) {
                    ADD_FAILURE() << "a box stayed open: "
                                  << QApplication::activeModalWidget()->windowTitle().toStdString();
                    QApplication::activeModalWidget()->close();
                }
                shown = closer.texts;
                if (alive && alive->isOpen()) {
                    dialogs_ = &vt::test::scriptDialogs();
                    vt::test::closeDiscarding(alive.get());
                }
                // One that still asks to stay goes unasked, so that its opener's call returns.
                if (alive && alive->isOpen()) vt::closeAllWindows();
            };
            // Tried until the window is open, inside its modal loop or after a modeless open.
            QTimer trying;
            trying.setInterval(50);
            QObject::connect(&trying, &QTimer::timeout, [&] {
                if (ran) return;
                act();
                if (ran) trying.stop();
            });
            trying.start();
            vt::Open(row.window);
            desk::waitUntil([&] { return ran; }, 2000);
            trying.stop();
            desk::settle(50);
            if (!ran) {
                ADD_FAILURE() << row.window << " did not open";
                vt::closeAllWindows();
                break;
            }
            std::string all;
            for (const std::string& t : shown) all += " [" + t + "]";
            EXPECT_LE(keys, 1) << "the press reached the key event " << keys << " times; boxes:" << all;
            if (row.runs) {
                EXPECT_EQ(presses, 1) << row.runs << " ran " << presses << " times; boxes:" << all;
            }
            for (const std::string& t : shown) {
                EXPECT_EQ(std::count(shown.begin(), shown.end(), t), 1)
                    << "shown again: " << t << "; boxes:" << all;
            }
            vt::closeAllWindows();
            desk::settle(50);
            if (shown.empty()) break;  // no box to close another way
        }
    }
}

}  // namespace
