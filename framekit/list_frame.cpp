/*
 * Builds a list window from one settings record and connects its buttons to the wf_ methods, which
 * pass the work on to the list_output functions. The constructor only creates and wires controls;
 * the first read of the database happens in the open event. The retrieval arguments are held apart
 * from the settings, so a derived window can change them and later reads follow. Deletion calls
 * back into two virtual methods, which is where a derived window puts its own check and its own
 * statement.
 */
#include "list_frame.h"

#include "form_banner.h"
#include "list_output.h"
#include "sql/transaction.h"

namespace {

// 255 * 65536 + 255 * 256 + 255, full blue, green and red.
constexpr long kWhite = 16777215;

}  // namespace

// The arguments are copied from settings_, not from the parameter, which has been moved from by
// then. This relies on settings_ being declared before arguments_ in the class.
list_frame::list_frame(list_frame_settings settings)
    : settings_(std::move(settings)), arguments_(settings_.arguments) {
    const list_frame_settings& s = settings_;
    setClassName(s.className);
    setWindowType(vt::WindowType::Popup);
    setTitle(s.title);
    resize(s.width, s.height);
    setIcon("Information!");
    setBackColor(vt::kButtonFace);
    setCenter(s.center);

    // Without a banner text st_3, r_1 and p_1 stay null, so code that touches them has to check
    // first.
    if (s.banner) {
        st_3 = add<vt::StaticText>("st_3", {41, 48, 1079, 96});
        st_3->setText(s.banner);
        banner_heading(st_3, kWhite);
        r_1 = add<vt::RectangleControl>("r_1", {9, 0, 1243, 196});
        r_1->setLineColor(kWhite);
        r_1->setFillColor(kWhite);
        p_1 = add<vt::Picture>("p_1", {1248, 0, 3474, 196});
        banner_picture(p_1);
    }
    gb_2 = add<vt::GroupBox>("gb_2", {0, s.ruleY, 4722, 36});
    gb_2->setBackColor(vt::kButtonFace);
    if (s.heading) {
        st_1 = add<vt::StaticText>("st_1", {2117, 236, s.headingWidth, 104});
        st_1->setText(s.heading);
        banner_heading(st_1, vt::kButtonFace);
    }
    dw_1 = add<vt::DataWindow>("dw_1", s.grid);
    dw_1->setDataObject(s.dataObject);
    dw_1->setScrollBars(true, true);
    // Queries and presets go to the database where it can evaluate them (list_filter).
    dw_1->model().setFilterInDatabase(true);

    for (const list_frame_button& spec : s.buttons) {
        // A y of 0 means the shared row: with buttonsY 2200, a spec y of 0 gives 2200 and a y of
        // 40 gives 40.
        vt::CommandButton* b =
            add<vt::CommandButton>(spec.name, {spec.x, spec.y ? spec.y : s.buttonsY, spec.width, 108});
        b->setText(spec.caption);
        b->setFont("Arial", -9);
        buttons_.push_back(b);
        switch (spec.role) {
            case list_frame_button::Role::Own:
                break;
            case list_frame_button::Role::Query:
                b->on("clicked", [this](vt::Args&) { wf_query(); });
                break;
            case list_frame_button::Role::Preset:
                // The lambda copies the pointer, not the text, so the filter string must live as
                // long as the window; a string literal does.
                b->on("clicked", [this, filter = spec.filter](vt::Args&) { wf_preset(filter); });
                break;
            case list_frame_button::Role::Delete:
                b->on("clicked", [this](vt::Args&) { wf_delete(); });
                break;
            case list_frame_button::Role::Print:
                // The cb_ pointers name one button per role; if a record lists a role twice, both
                // buttons work but the pointer names the later one.
                cb_保存 = b;
                b->on("clicked", [this](vt::Args&) { wf_print(); });
                break;
            case list_frame_button::Role::Export:
                cb_导入excel = b;
                b->on("clicked", [this](vt::Args&) { wf_export(); });
                break;
            case list_frame_button::Role::Exit:
                cb_退出 = b;
                b->on("clicked", [this](vt::Args&) { vt::Close(this); });
                break;
        }
    }

    on("open", [this](vt::Args&) { wf_retrieve(); });
    if (s.rowClick) {
        dw_1->on("clicked", [this](vt::Args& a) {
            const long row = a.toLong(2);
            if (row > 0) dw_1->setRow(row);
        });
    }
    dw_1->on("itemerror", [this](vt::Args&) -> vt::Value {
        vt::MessageBox("数据类型不匹配",
                       "请在数据窗口第" + std::to_string(dw_1->getColumn()) + "列输入正确的格式!");
        return 1;
    });
}

list_frame::~list_frame() = default;

void list_frame::registerMember(const list_frame_settings& settings) {
    // The factory holds its own copy of the record, and each window opened gets another. The texts
    // are plain pointers in all of them, so they must outlive the registration.
    vt::classes().add(settings.className, [settings] { return std::make_unique<list_frame>(settings); });
}

vt::CommandButton* list_frame::button(std::string_view name) const {
    for (vt::CommandButton* b : buttons_)
        if (b->name() == name) return b;
    return nullptr;
}

// Binding the transaction on each read means no caller has to do it beforehand.
void list_frame::wf_retrieve() {
    dw_1->setTransObject(vt::sqlca());
    dw_1->retrieve(arguments_);
}

void list_frame::wf_query() {
    // Either callback runs after the dialog has closed. Retrieve goes back to the database with
    // the current arguments, while the other case only filters dw_1.
    if (settings_.query == list_query::Retrieve) {
        list_filter(
            dw_1, [this] { wf_retrieve(); }, settings_.notFound);
    } else {
        list_filter(
            dw_1, [this] { dw_1->filter(); }, settings_.notFound);
    }
}

void list_frame::wf_preset(const char* filter) {
    // A null filter is treated like an empty one and takes the filter off.
    dw_1->setFilter(filter ? filter : "");
    dw_1->filter();
}

void list_frame::wf_print() {
    const std::string report = vt::globals().get("is_报表标题").toString();
    const std::string title = settings_.printTitle ? settings_.printTitle : "";
    const int underline = settings_.underlinePrintTitle ? 1 : 0;
    const int underlineReport = settings_.underlineReportTitle ? 1 : 0;
    if (settings_.printTitleLine == 2)
        list_print(dw_1, report, title, underlineReport, underline, settings_.printEmpty);
    else
        list_print(dw_1, title, report, underline, underlineReport, settings_.printEmpty);
}

void list_frame::wf_export() {
    // This check comes first, so a member's own message refuses an empty list even when
    // exportEmpty is true.
    if (settings_.exportEmptyText && dw_1->rowCount() == 0) {
        vt::MessageBox("提示", settings_.exportEmptyText);
        return;
    }
    // list_export asks whether to refuse an empty list, the opposite of exportEmpty, hence the
    // negation.
    list_export(dw_1, !settings_.exportEmpty);
}

void list_frame::wf_delete() {
    // The rows are read again through wf_retrieve because the default of list_delete retrieves
    // without arguments and would lose those of this window.
    list_delete(dw_1, list_delete_policy{
                          .allowed = [this](long row) { return wf_delete_allowed(row); },
                          .remove = [this](long row) { return wf_delete_row(row); },
                          .reread = [this] { wf_retrieve(); },
                          .question = settings_.deleteQuestion,
                      });
}

bool list_frame::wf_delete_allowed(long) {
    return true;
}

money_result list_frame::wf_delete_row(long row) {
    return list_delete_row(dw_1, row);
}
