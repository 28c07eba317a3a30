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
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "db_maintenance.h"
#include "deliverables.h"
#include "f_error_trap.h"
#include "host.h"
#include "platform/platform.h"
#include "program_on_the_desk.h"
#include "real_desktop.h"
#include "schema/schema.h"
#include "str_system.h"
#include "toolkit_boxes.h"
#include "u_dw.h"
#include "window/dialogs.h"
#include "window/registry.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

namespace desk = vt::test::desktop;

enum class Closing { Enter, Esc, Click };

const char* nameOf(Closing how) {
    return how == Closing::Enter ? "Enter" : how == Closing::Esc ? "Esc" : "a click";
}

// Closes every message box once it shows, through the X server as `how` says, and notes its text; a
// window the action opened is left by Esc. The windows open before the press are the clerk's own.
class BoxCloser {
  public:
    BoxCloser(Closing how, std::vector<const QWidget*> own) : how_(how), own_(std::move(own)) {
        timer_.setInterval(40);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    std::vector<std::string> texts;
    // Told each box's text as it first shows.
    std::function<void(const std::string&)> onShown;
    bool showing() const {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && !isOwn(modal) && modal->isVisible();
    }

  private:
    void tick() {
        if (busy_) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || isOwn(modal) || !modal->isVisible()) return;
        // Once the window manager has it active, with the keyboard in it.
        if (desk::activeWindow() != desk::xWindow(modal) && ++waitedActive_ < 40) return;
        waitedActive_ = 0;
        busy_ = true;
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!modal->property("seen").toBool()) {
            modal->setProperty("seen", true);
            texts.push_back(box ? box->text().toStdString() : "window " + modal->windowTitle().toStdString());
            if (onShown) onShown(texts.back());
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
    bool isOwn(const QWidget* w) const { return std::find(own_.begin(), own_.end(), w) != own_.end(); }
    std::vector<const QWidget*> own_;
    QTimer timer_;
    bool busy_ = false;
    int waitedActive_ = 0;
};

// What the clerk sees one press do, checked after every box it showed is closed.
enum class Does {
    Nothing,          // writes nothing and leaves the window open: a refusal says why, a search finds, a move
    Closes,           // the window closes, and every other window stays open
    Stores,           // the row's table holds one row more, and nothing else is written
    StoresAndCloses,  // so, and the window closes after its question whether to go on is answered
    BacksUp,          // the backup file is written once, and nothing stored
    Restores,  // the database comes back once from the backup (or the restore is refused, nothing changed)
};

// One window and a key it maps: the button whose press the key runs (none where the key closes the
// window itself) and what the press does.
struct KeyRow {
    const char* window;
    const char* key;  // "F1", "F4", "F5", "Enter", "Esc", "Ctrl+S" or "Ctrl+X"
    const char* runs;
    Does does;
    const char* from = nullptr;   // the control with the keyboard at the press, where not the one at open
    const char* table = nullptr;  // the table a save stores its row in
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

// The entry forms whose key event saves on F5, as their 保存 does, and closes the form on Esc. Opened
// empty, each refuses the save and says what it lacks.
const char* const kSavedByF5[] = {
    "w_guakao_dengji_search_view",
    "w_feiyong_dengji",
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

// A row naming an ancestor holds for every window descending from it, unless a row names the window
// itself for the same key.
const std::vector<KeyRow> kKeyRows = [] {
    using enum Does;
    std::vector<KeyRow> rows = {
        {"w_parent_base", "F5", "cb_3", Nothing},
        {"w_parent_base", "Esc", nullptr, Closes},
        {"w_data_backup_asa", "F5", "cb_3", BacksUp},
        {"w_data_w_restore_asa", "F5", "cb_3", Restores},
        {"diglog_frame", "F4", "uo_cb_1", Nothing},
        {"diglog_frame", "F5", "uo_cb_3", Nothing},
        {"diglog_frame", "Esc", nullptr, Closes},
        // A finder opens with the keyboard in its list: Enter there takes the lit vehicle, as 确定 does;
        // in the search box it searches.
        {"w_vehicle_finder", "Enter", "cb_2", Closes},
        {"w_vehicle_finder", "Enter", "cb_1", Nothing, "sle_1"},
        {"wroot_sheet", "F1", nullptr, Nothing},
        {"w_center", "Esc", nullptr, Closes},
        {"w_master", "Esc", nullptr, Closes},
        {"w_jbxx", "Ctrl+S", nullptr, Nothing},
        {"w_jbxx", "Ctrl+X", nullptr, Closes},
        {"w_change_password", "F5", "cb_3", Nothing, "cb_3"},
        // Its case is stored as it stands, and 取消, the answer the question preselects, closes the form.
        {"w_vazarad_shigu_baoan_add_new", "F5", "cb_3", StoresAndCloses, "cb_3", "baoxianchuxian"},
        // The keyboard starts in a field, whose keys the form's key event does not hear.
        {"w_vazarad_shigu_baoan_add_new", "Esc", nullptr, Closes, "cb_2"},
        {"w_restore", "F5", nullptr, Restores},
        {"w_restore", "Esc", nullptr, Closes},
        {"w_about", "Esc", nullptr, Closes},
        {"w_dw_print_preview_popup", "Esc", nullptr, Closes},
        {"w_xsmx_xp", "Enter", "cb_1", Nothing, "cb_1"},
        {"w_car_vazarad_erbao_add", "Esc", "cb_exit.command_button", Closes},
        {"w_car_vazarad_erbao_banli", "Esc", "cb_exit.command_button", Closes},
        {"w_car_vazarad_erbao_jiesuan", "Esc", "cb_exit.command_button", Closes},
        {"w_vazarad_shigu_baoan_add", "Esc", "cb_exit.command_button", Closes},
        {"w_vazarad_shigu_baoan_lipei", "Esc", "cb_exit.command_button", Closes},
        {"w_vazarad_shigu_baoan_peifu", "Esc", "cb_exit.command_button", Closes},
        {"w_vazarad_shigu_baoan_tijiao", "Esc", "cb_exit.command_button", Closes},
        {"w_b_tx_setup", "Esc", "cb_2", Closes},
        {"w_b_tx_setup2", "Esc", "cb_2", Closes},
        {"w_b_tx_setup6", "Esc", "cb_2", Closes},
        {"w_baoxiangongs_xinxi_weihu", "Esc", "cb_6", Closes},
        {"w_blank_infor_weihu", "Esc", "cb_6", Closes},
        {"w_bus_color_weihu", "Esc", "cb_6", Closes},
        {"w_bus_lleixing_weihu", "Esc", "cb_6", Closes},
        {"w_bus_quyu_weihu", "Esc", "cb_6", Closes},
        {"w_bus_vazarad_zhonglei_weihu", "Esc", "cb_6", Closes},
        {"w_cheliang_feiyong_dengji_new", "Esc", "cb_4", Closes},
        {"w_cheliang_feiyong_dengji_new5", "Esc", "cb_4", Closes},
        {"w_cheliang_feiyong_dengji_new_design", "Esc", "cb_4", Closes},
        {"w_cheliang_feiyong_dengji_new_test", "Esc", "cb_4", Closes},
        {"w_data_dele_all", "Esc", "cb_cancel", Closes},
        {"w_doyouknow", "Enter", "cb_close", Closes},
        {"w_doyouknow", "Esc", "cb_close", Closes},
        {"w_dueroll_add", "Esc", "cb_1", Closes},
        {"w_dueroll_add_shoufei", "Esc", "cb_1", Closes},
        {"w_dueroll_add_shoufei_new", "Esc", "cb_1", Closes},
        {"w_dueroll_add_year_shoufei", "Esc", "cb_1", Closes},
        {"w_dueroll_year_add", "Esc", "cb_1", Closes},
        {"w_dw_statistic", "Esc", "cb_cancel", Closes},
        // Enter in the list picks the code; in the query field it queries.
        {"w_dwselectcode", "Enter", "cb_query", Nothing, "sle_curr"},
        {"w_dwselectcode", "Enter", "cb_ok", Closes},
        {"w_dwselectcode", "Esc", "cb_cancel", Closes},
        // Every vehicle finder: Esc is its 取消.
        {"w_car_find_caiwu_new", "Esc", "cb_3", Closes},
        {"w_car_find_feiyong_new", "Esc", "cb_3", Closes},
        {"w_car_find_vazarad", "Esc", "cb_3", Closes},
        {"w_car_find_vazarad_baoan", "Esc", "cb_3", Closes},
        {"w_find_baoting", "Esc", "cb_3", Closes},
        {"w_find_cheliang", "Esc", "cb_3", Closes},
        {"w_find_chezhu", "Esc", "cb_3", Closes},
        {"w_find_cp", "Esc", "cb_3", Closes},
        {"w_find_cp_accecs", "Esc", "cb_3", Closes},
        {"w_find_cp_accecs_lipei", "Esc", "cb_3", Closes},
        {"w_find_cp_anjie_dengji", "Esc", "cb_3", Closes},
        {"w_find_cp_anjie_dengji_huankuan", "Esc", "cb_3", Closes},
        {"w_find_guakao", "Esc", "cb_3", Closes},
        {"w_error_trap", "Enter", "cb_print", Nothing},
        {"w_error_trap", "Esc", "cb_continue", Closes},
        {"w_feiyongqiankuan_huankuan_add", "Esc", "cb_exit", Closes},
        {"w_goods_unit", "Esc", "cb_6", Closes},
        {"w_haikuanjihua_add", "Esc", "cb_exit", Closes},
        {"w_haikuanjihua_chaxun", "Esc", "cb_exit", Closes},
        {"w_haikuanjihua_haikuan_add", "Esc", "cb_exit", Closes},
        {"w_login", "Enter", "cb_ok", Nothing},
        {"w_login", "Esc", "cb_cancel", Closes},
        {"w_print_setup", "Enter", "cb_1", Closes},
        {"w_print_setup", "Esc", "cb_2", Closes},
        {"w_printtool", "Esc", "cb_cancel", Closes},
        {"w_qiankuan_add", "Esc", "cb_exit", Closes},
        {"w_shoufei_leibei_weihu", "Esc", "cb_6", Closes},
        {"w_shoufei_nian_weihu", "Esc", "cb_6", Closes},
        {"w_shoufei_nianyue_weihu", "Esc", "cb_6", Closes},
        {"w_shoukuan_add", "Esc", "cb_exit", Closes},
        {"w_shoukuan_add67", "Esc", "cb_exit", Closes},
        {"w_sms_anjiedaoqi_main", "Esc", "cb_close", Closes},
        {"w_sms_erjiwei_main", "Esc", "cb_close", Closes},
        {"w_sms_guakao_main", "Esc", "cb_close", Closes},
        {"w_sms_guakaoall_main", "Esc", "cb_close", Closes},
        {"w_sms_jiaofei_time_main", "Esc", "cb_close", Closes},
        {"w_sms_nianshen_main", "Esc", "cb_close", Closes},
        {"w_sms_qianfei_main", "Esc", "cb_close", Closes},
        {"w_sms_vazarad_main", "Esc", "cb_close", Closes},
        {"w_sms_yingyunzheng_main", "Esc", "cb_close", Closes},
        {"w_sys_sms_setup", "Esc", "cb_2", Closes},
        {"w_system_locked", "Enter", "cb_3", Nothing},
        {"w_vazarad_baoanfangshi_weihu", "Esc", "cb_6", Closes},
        {"w_vazarad_shigu_baoan_yibanli", "Esc", "cb_2", Closes},
        // Filled in before the press (kFilled), the registration stores its vehicle.
        {"w_guakao_dengji", "F5", "cb_3", Stores, nullptr, "table_车辆登记表"},
        {"w_guakao_dengji", "Esc", nullptr, Closes},
        // The cash entry is stored as the form opens with it, its date and operator proposed.
        {"w_cheliang_caiwu_shouzhi", "F5", "cb_3", Stores, nullptr, "table_other_Change_Money"},
        {"w_cheliang_caiwu_shouzhi", "Esc", nullptr, Closes},
    };
    for (const char* form : kSavedByF5) {
        rows.push_back({form, "F5", "cb_3", Nothing});
        rows.push_back({form, "Esc", nullptr, Closes});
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
        for (const KeyRow& r : kKeyRows) {
            if (!w->isA(r.window)) continue;
            const bool ownRow = std::any_of(kKeyRows.begin(), kKeyRows.end(), [&](const KeyRow& o) {
                return o.window == name && std::string_view(o.key) == r.key;
            });
            if (!ownRow || r.window == name) m.rows.push_back(&r);
        }
        out[name] = m;
    }
    return out;
}

// A field whose code the clerk picks from the code picker by a double click, as a working data window
// offers it once its window switches the picker on (no form of the program switches it on yet).
class w_key_once_code_field : public vt::Window {
  public:
    u_dw* dw_1;
    w_key_once_code_field() {
        setClassName("w_key_once_code_field");
        setTitle("按揭登记");
        resize(2200, 1400);
        dw_1 = add<u_dw>("dw_1", {20, 20, 2100, 1300});
        dw_1->setDataObject("dw_car_anjie_dengji");
        dw_1->uf_setselectcode(true);
        on("open", [this](vt::Args&) {
            dw_1->setTransObject(vt::sqlca());
            dw_1->insertRow(0);
        });
    }
};

// The windows that open only on the work of another window, opened as they are met: the filter and the
// print tool by the registration search list's buttons, the column and sort dialogs on that list's grid
// (no window of the program opens them yet), the card preview by 打印 of the registration a list opens,
// the code picker by a double click on its field, the error window after a statement failed.
struct Opening {
    const char* opener;  // opened first, by name, with `parm` where it takes one
    const char* parm;
    std::function<void(vt::Window*)> reach;  // then, with the opener active, opens the window
};

std::function<void(vt::Window*)> clickOn(const char* button) {
    return [button](vt::Window* w) { desk::click(w->control(button)->widget()); };
}

std::function<void(vt::Window*)> openOnGrid(const char* window) {
    return [window](vt::Window* w) {
        vt::OpenWithParm(window, static_cast<vt::Object*>(w->control<vt::DataWindow>("dw_1")));
    };
}

const std::map<std::string, Opening> kOpenings = {
    {"w_dw_filter", {"w_guakao_dengji_search", nullptr, clickOn("cb_1")}},
    {"w_printtool", {"w_guakao_dengji_search", nullptr, clickOn("cb_保存")}},
    {"w_set_dwcolumn", {"w_guakao_dengji_search", nullptr, openOnGrid("w_set_dwcolumn")}},
    {"w_set_dwsort", {"w_guakao_dengji_search", nullptr, openOnGrid("w_set_dwsort")}},
    {"w_dw_print_preview_popup", {"w_guakao_dengji_search_view", "K0001", clickOn("cb_1")}},
    {"w_dwselectcode",
     {"w_key_once_code_field", nullptr,
      [](vt::Window* w) {
          auto* field = w->control<vt::DataWindow>("dw_1");
          const std::optional<QPoint> at = vt::test::clerk_keys_detail::cellPoint(field, 1, "银行");
          if (!at) return;
          desk::clickAt(field->canvas(), *at);
          desk::clickAt(field->canvas(), *at);
      }}},
    {"w_error_trap",
     {nullptr, nullptr,
      [](vt::Window*) {
          vt::sqlca().execute("select 1 from key_once_no_such_table");
          f_error_trap(vt::sqlca());
          vt::sqlca().rollback();
      }}},
};

// Opens the window of `o` as it is met; returns once it was reached (a window opened as a response
// window is reached inside its loop).
void openAsMet(const Opening& o) {
    if (!o.opener) {
        o.reach(nullptr);
        return;
    }
    bool reached = false;
    QTimer waiting;
    waiting.setInterval(50);
    QObject::connect(&waiting, &QTimer::timeout, [&] {
        vt::Window* w = vt::openInstance(o.opener);
        if (reached || !w || desk::activeWindow() != desk::xWindow(w->widget())) return;
        reached = true;
        waiting.stop();
        desk::settle(150);
        o.reach(w);
    });
    waiting.start();
    if (o.parm)
        vt::OpenWithParm(o.opener, std::string(o.parm));
    else
        vt::Open(o.opener);
    desk::waitUntil([&] { return reached; }, 20000);
    EXPECT_TRUE(reached) << o.opener << " did not take the keyboard";
}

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

// The writes of one file of a folder that end from now on: the file closed after writing, or written
// beside it and renamed into place, as a backup is.
class FileWrites {
  public:
    FileWrites(const QString& folder, std::string name) : name_(std::move(name)) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, folder.toLocal8Bit().constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FileWrites() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;
    int count() {
        alignas(inotify_event) char buf[4096];
        ssize_t n;
        while (fd_ >= 0 && (n = ::read(fd_, buf, sizeof buf)) > 0) {
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len && name_ == e->name) ++count_;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return count_;
    }

  private:
    std::string name_;
    int fd_ = -1;
    int count_ = 0;
};

// The tables of the program, as its schema lays them.
const std::vector<std::string>& programTables() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        static const std::regex create(R"(CREATE\s+TABLE\s+([^\s(]+))", std::regex::icase);
        for (const vt::SchemaFile& f : vt::schemaFiles()) {
            const std::string text(f.text);
            for (auto m = std::sregex_iterator(text.begin(), text.end(), create); m != std::sregex_iterator();
                 ++m)
                out.push_back((*m)[1]);
        }
        return out;
    }();
    return names;
}

const char* const kBeforeTheRestore =
    "insert into T_车辆类型 (车辆类型编号, 车辆类型) values ('K1', '恢复之前')";
const char* const kAfterTheRestore =
    "insert into T_车辆类型 (车辆类型编号, 车辆类型) values ('K2', '恢复之后')";

class KeyOnceDesk : public ProgramOnTheDesk {
  protected:
    // What another workstation finds stored: the rows of every table, read on a connection that is gone
    // again before the press (a restore waits for the database to be its own).
    std::map<std::string, long> storedRows() {
        std::map<std::string, long> out;
        vt::Transaction other;
        if (connectOther(other) != 0) {
            ADD_FAILURE() << other.SQLErrText;
            return out;
        }
        for (const std::string& table : programTables()) {
            int64_t n = -1;
            other.selectInto("select count(*) from " + table, {}, {&n});
            out[table] = static_cast<long>(n);
        }
        other.disconnect();
        return out;
    }
    long stored(const std::string& table, const std::string& where) {
        vt::Transaction other;
        int64_t n = -1;
        if (connectOther(other) == 0)
            other.selectInto("select count(*) from " + table + " where " + where, {}, {&n});
        other.disconnect();
        return static_cast<long>(n);
    }
    void storeNow(const char* sql) {
        ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    // The form filled in before the press where the row says what its action stores or restores.
    void fill(const std::string& cls, vt::Window& w, vt::test::ToolkitBoxes& boxes) {
        if (cls == "w_data_backup_asa") {
            desk::click(w.control("cb_4")->widget());  // the file dialog answers boxes.path
        } else if (cls == "w_data_w_restore_asa" || cls == "w_restore") {
            const std::string source = QDir(dir_).filePath("key-once-source.bak").toStdString();
            ASSERT_TRUE(coreframe::backupNow(source));
            storeNow(kBeforeTheRestore);
            boxes.path = source;
            if (cls == "w_restore")
                vt::SetProfileString("hosts.ini", "系统设置", "备份文件", source);
            else
                desk::click(w.control("cb_4")->widget());
        } else if (cls == "w_guakao_dengji") {
            auto* form = w.control<vt::DataWindow>("dw_1");
            ASSERT_NE(form, nullptr);
            const std::string plate = "湘A2000" + std::to_string(++registered_);
            for (const auto& [column, text] :
                 std::vector<std::pair<const char*, std::string>>{{"车牌号码", plate},
                                                                  {"车主姓名", "李四"},
                                                                  {"管理费金额", "1200"},
                                                                  {"联系电话", "07318888"}})
                ASSERT_EQ(vt::test::typeIntoCell(form, 1, column, text), 1) << column;
        }
        desk::settle(50);
    }

    int registered_ = 0;
};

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

// The rows are shared out among a few tests, each taking every n-th window, so that the table runs in
// several processes side by side.
constexpr int kShares = 4;
class KeyOnceShare : public KeyOnceDesk, public ::testing::WithParamInterface<int> {};

TEST_P(KeyOnceShare, OnePressRunsItsActionOnceHoweverItsBoxesClose) {
    // The registration search list shows a vehicle, so that its print tool and its card preview open on it;
    // the finders list it.
    storeNow(
        "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 电话号码2, 车辆状态) "
        "values ('K0001', '湘A10001', '张三', '13800000001', '正常')");
    std::vector<std::pair<std::string, const KeyRow*>> pressed;
    int window = 0;
    for (const auto& [cls, m] : windowsWithMappedKeys()) {
        if (window++ % kShares != GetParam()) continue;
        for (const KeyRow* r : m.rows) pressed.emplace_back(cls, r);
    }
    vt::registerClass<w_key_once_code_field>("w_key_once_code_field");
    for (const auto& [cls, r] : pressed) {
        const KeyRow row{cls.c_str(), r->key, r->runs, r->does, r->from, r->table};
        const auto opening = kOpenings.find(cls);
        for (const Closing how : {Closing::Enter, Closing::Esc, Closing::Click}) {
            SCOPED_TRACE(cls + ", " + row.key + ", boxes closed by " + nameOf(how));
            auto made = std::make_unique<vt::test::ToolkitBoxes>();
            vt::test::ToolkitBoxes& boxes = *made;
            boxes.path = QDir(dir_).filePath("key-once.bak").toStdString();
            vt::setDialogService(std::move(made));
            int keys = 0, presses = 0, closes = 0, closesAtEnd = 0, backups = 0;
            bool ran = false, closed = false, othersOpen = true, restored = false;
            std::map<std::string, long> before, after;
            std::vector<std::string> shown;
            const auto act = [&] {
                vt::Window* w = vt::openInstance(row.window);
                if (!w || ran) return;
                ran = true;
                vt::Ref<vt::Window> alive(w);
                desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(w->widget()); });
                desk::settle(150);
                const bool failedBefore = ::testing::Test::HasFatalFailure();
                if (row.does == Does::Stores || row.does == Does::StoresAndCloses ||
                    row.does == Does::BacksUp || row.does == Does::Restores)
                    fill(cls, *w, boxes);
                if (!failedBefore && ::testing::Test::HasFatalFailure()) {
                    vt::closeAllWindows();
                    return;
                }
                countRuns(w, "key", keys);
                countRuns(w, "close", closes);
                if (row.runs) {
                    vt::Control* button = controlAt(*w, row.runs);
                    ASSERT_NE(button, nullptr) << row.runs;
                    countRuns(button, "clicked", presses);
                }
                if (row.from) {
                    vt::Control* c = controlAt(*w, row.from);
                    ASSERT_NE(c, nullptr) << row.from;
                    // A button is reached by Tab, as a click would press it; a search field by a click, and
                    // what to look for typed into it.
                    if (dynamic_cast<vt::CommandButton*>(c)) {
                        c->setFocus();
                    } else {
                        desk::click(c->widget());
                        if (dynamic_cast<vt::SingleLineEdit*>(c)) desk::type("1");
                    }
                    desk::settle(50);
                }
                std::vector<vt::Ref<vt::Window>> others;
                for (vt::Window* o : vt::openWindows())
                    if (o != w) others.emplace_back(o);
                EXPECT_EQ(desk::activeWindow(), desk::xWindow(w->widget()))
                    << "the window has not the keyboard";
                before = storedRows();
                FileWrites writes(dir_, "key-once.bak");
                std::vector<const QWidget*> own = {w->widget()};
                for (const vt::Ref<vt::Window>& o : others) own.push_back(o->widget());
                BoxCloser closer(how, own);
                closer.onShown = [&](const std::string& text) {
                    // Saved after the restore, as a clerk goes on working: a second restore would lose it.
                    if (row.does == Does::Restores && text == "数据恢复完毕!") {
                        restored = true;
                        storeNow(kAfterTheRestore);
                    }
                };
                pressKey(row.key);
                // A second run would start as the last box closes.
                QElapsedTimer waited;
                waited.start();
                // A restore tells its end once its progress has run.
                const int quietTicks = row.does == Does::Restores ? 30 : 6;
                for (int quiet = 0; quiet < quietTicks && waited.elapsed() < 20000; ++quiet) {
                    desk::settle(60);
                    if (closer.showing()) quiet = 0;
                }
                if (closer.showing()) {
                    ADD_FAILURE() << "a box stayed open: "
                                  << QApplication::activeModalWidget()->windowTitle().toStdString();
                    QApplication::activeModalWidget()->close();
                }
                shown = closer.texts;
                backups = writes.count();
                after = storedRows();
                closed = !alive || !alive->isOpen();
                closesAtEnd = closes;
                for (const vt::Ref<vt::Window>& o : others) othersOpen = othersOpen && o && o->isOpen();
                if (alive && alive->isOpen()) {
                    dialogs_ = &vt::test::scriptDialogs();
                    vt::test::closeDiscarding(alive.get());
                }
                // One that still asks to stay goes unasked, so that its opener's call returns.
                if (alive && alive->isOpen()) vt::closeAllWindows();
                // An opener waiting in its own loop closes once the loop it opened the window from is left.
                if (opening != kOpenings.end()) QTimer::singleShot(0, [] { vt::closeAllWindows(); });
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
            // Opened as the frame's menu opens a window, with no parameter left from another's close.
            vt::message().clear();
            if (opening != kOpenings.end())
                openAsMet(opening->second);
            else
                vt::Open(row.window);
            desk::waitUntil([&] { return ran; }, 20000);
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
            // What the press did, as the clerk finds it afterwards.
            std::string written;
            for (const auto& [table, n] : after)
                if (n != before[table]) written += " " + table + " " + std::to_string(n - before[table]);
            const bool stores = row.does == Does::Stores || row.does == Does::StoresAndCloses;
            const std::string expectWritten = stores ? std::string(" ") + row.table + " 1" : std::string();
            EXPECT_EQ(written, expectWritten) << "rows stored; boxes:" << all;
            EXPECT_EQ(backups, row.does == Does::BacksUp ? 1 : 0) << "backup file writes; boxes:" << all;
            EXPECT_EQ(closed, row.does == Does::Closes || row.does == Does::StoresAndCloses)
                << "the window closed; boxes:" << all;
            EXPECT_EQ(closesAtEnd, closed ? 1 : 0) << "its close ran; boxes:" << all;
            EXPECT_TRUE(othersOpen) << "another window closed too; boxes:" << all;
            if (row.does == Does::Restores) {
                // Restored: the row stored before it is gone, the one stored after it stays.
                EXPECT_EQ(stored("T_车辆类型", "车辆类型编号 = 'K1'"), restored ? 0 : 1) << "boxes:" << all;
                EXPECT_EQ(stored("T_车辆类型", "车辆类型编号 = 'K2'"), restored ? 1 : 0) << "boxes:" << all;
                db().execute("delete from T_车辆类型 where 车辆类型编号 in ('K1', 'K2')");
                db().commit();
            }
            vt::closeAllWindows();
            desk::settle(50);
            if (shown.empty()) break;  // no box to close another way
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, KeyOnceShare, ::testing::Range(0, kShares),
                         [](const ::testing::TestParamInfo<int>& share) {
                             return "Share" + std::to_string(share.param + 1) + "Of" +
                                    std::to_string(kShares);
                         });

}  // namespace
