/*
 * Keeps the layout of a window proportional by turning each handled control's coordinates into a
 * text record in its tag and later multiplying that record by the new work-space size. The events
 * wired in the constructor drive it: opening centres the window and then captures, and a resize
 * rescales. The tag is the only link between the two passes, so code that overwrites it changes or
 * loses the control's layout. Rescaling reads the records but does not rewrite them, so rounding
 * errors do not build up over repeated resizes.
 */
#include "w_autosize_other.h"

#include <array>

#include "window/center.h"

namespace {

// Which geometry a kind takes back on a resize: check boxes and radio buttons keep their size, drop-down
// lists and static texts their height; a line is placed by its two end points.
enum class Fields { Position, PositionWidth, All, Points };

Fields fieldsOf(vt::ControlKind kind) {
    switch (kind) {
        case vt::ControlKind::CheckBox:
        case vt::ControlKind::RadioButton:
            return Fields::Position;
        case vt::ControlKind::DropDownListBox:
        case vt::ControlKind::StaticText:
            return Fields::PositionWidth;
        case vt::ControlKind::Line:
            return Fields::Points;
        default:
            return Fields::All;
    }
}

// The four coordinates of a control as the record holds them.
std::array<int, 4> coordinatesOf(const vt::Control& c) {
    // A line's end point takes the slots of width and height, so both forms share one record and
    // the same divisors: slots 0 and 2 go with the window's width, 1 and 3 with its height.
    if (const auto* ln = dynamic_cast<const vt::Line*>(&c))
        return {ln->beginX(), ln->beginY(), ln->endX(), ln->endY()};
    return {c.x(), c.y(), c.width(), c.height()};
}

// The size must not be zero; capture checks that first. For example, 203 in a width of 2414 is
// 0.08409 and is recorded as 0.084.
std::string ratioText(int value, int size) {
    return vt::Decimal::fromDouble(static_cast<double>(static_cast<int16_t>(value)) / size)
        .round(3)
        .normalized()
        .toString();
}

// size x ratio in single precision, truncated toward zero into a 16-bit coordinate; null when the ratio
// is missing or no number.
std::optional<int> scaled(int size, const std::optional<std::string>& ratio) {
    if (!ratio || !vt::IsNumber(*ratio)) return std::nullopt;
    // Three-place ratios can shift a coordinate slightly: 0.084 x 2414 = 202.776 gives 202 for a
    // control captured at 203.
    const float product = vt::Real(*ratio) * static_cast<float>(static_cast<int16_t>(size));
    return static_cast<int16_t>(vt::clampToInt64(product));
}

}  // namespace

w_autosize_other::w_autosize_other() {
    setClassName("w_autosize_other");
    move(1056, 484);
    resize(2414, 1372);
    setTitle("Untitled");
    setBackColor(67108864);
    // No sizing border: the finders and set-up windows keep the size they are given.
    setResizable(false);

    // Positions are recorded here, so a control moved afterwards goes back to its recorded place
    // on the next resize unless ue_position is triggered again.
    on("open", [this](vt::Args&) {
        f_center();
        triggerEvent("ue_position");
    });
    on("ue_position", [this](vt::Args&) { capture(); });
    on("resize",
       [this](vt::Args& a) { rescale(static_cast<int>(a.toLong(1)), static_cast<int>(a.toLong(2))); });
    on("wfc_save", [](vt::Args&) -> vt::Value { return vt::Value::ofInteger(1); });
}

int16_t w_autosize_other::f_center() {
    return static_cast<int16_t>(
        vt::centerWindow(this, vt::CenterArea::Screen, 0.5, 0.5, vt::CenterClamp::OversizeAtOne));
}

void w_autosize_other::of_getbl(const std::optional<std::string>& vs_blstr,
                                std::optional<std::string>& rs_xbl, std::optional<std::string>& rs_ybl,
                                std::optional<std::string>& rs_wbl, std::optional<std::string>& rs_hbl) {
    if (!vs_blstr || vs_blstr->empty()) return;
    std::vector<std::string> ls_bl;
    std::string ls_buff = *vs_blstr;
    // Takes only pieces that a slash follows. An empty piece between two slashes is kept, so the
    // later ones do not shift; what follows the last slash is added below unless it is blank.
    for (size_t p = ls_buff.find('/'); p != std::string::npos; p = ls_buff.find('/')) {
        ls_bl.push_back(ls_buff.substr(0, p));
        ls_buff.erase(0, p + 1);
    }
    if (ls_buff.find_first_not_of(' ') != std::string::npos) ls_bl.push_back(ls_buff);
    auto piece = [&](size_t i) {
        return i < ls_bl.size() ? std::optional<std::string>(ls_bl[i]) : std::nullopt;
    };
    rs_xbl = piece(0);
    rs_ybl = piece(1);
    rs_wbl = piece(2);
    rs_hbl = piece(3);
}

// Also decides which controls take part: a kind that gives nullptr here is neither captured nor
// rescaled.
vt::Control** w_autosize_other::referenceOf(const vt::Control& c) {
    switch (c.typeOf()) {
        case vt::ControlKind::CheckBox:
            return &icbx_obj;
        case vt::ControlKind::RadioButton:
            return &irb_obj;
        case vt::ControlKind::CommandButton:
            return &icb_obj;
        case vt::ControlKind::Picture:
            return &ip_obj;
        case vt::ControlKind::DataWindow:
            return &idw_obj;
        case vt::ControlKind::DropDownListBox:
            return &iddlb_obj;
        case vt::ControlKind::ListBox:
            return &ilb_obj;
        case vt::ControlKind::MultiLineEdit:
            return &imle_obj;
        case vt::ControlKind::EditMask:
            return &iem_obj;
        case vt::ControlKind::Tab:
            return &it_obj;
        case vt::ControlKind::GroupBox:
            return &igb_obj;
        case vt::ControlKind::HScrollBar:
            return &ihsb_obj;
        case vt::ControlKind::PictureButton:
            return &ipb_obj;
        case vt::ControlKind::SingleLineEdit:
            return &isle_obj;
        case vt::ControlKind::TreeView:
            return &itv_obj;
        case vt::ControlKind::UserObject:
        case vt::ControlKind::DatePicker:  // the date picker is a user object of the system
            return &iuo_obj;
        case vt::ControlKind::VScrollBar:
            return &ivsb_obj;
        case vt::ControlKind::StaticText:
            return &ist_obj;
        case vt::ControlKind::Line:
            return &iln_obj;
        default:
            return nullptr;
    }
}

void w_autosize_other::capture() {
    const int ll_width = workspaceWidth();
    const int ll_height = workspaceHeight();
    if (ll_width == 0 || ll_height == 0) return;
    for (vt::Control* c : controls()) {
        vt::Control** ref = referenceOf(*c);
        if (!ref) continue;
        *ref = c;
        const std::array<int, 4> v = coordinatesOf(*c);
        // Replaces whatever the tag held, so a handled control cannot use its tag for other text
        // once this has run.
        c->setTag(ratioText(v[0], ll_width) + "/" + ratioText(v[1], ll_height) + "/" +
                  ratioText(v[2], ll_width) + "/" + ratioText(v[3], ll_height));
    }
}

void w_autosize_other::rescale(int newwidth, int newheight) {
    if (newwidth == 0 || newheight == 0) return;
    // Every path from here must reach setRedraw(true); a return in between would leave redrawing
    // switched off.
    setRedraw(false);
    std::optional<std::string> ls_xbl, ls_ybl, ls_wbl, ls_hbl;
    for (vt::Control* c : controls()) {
        vt::Control** ref = referenceOf(*c);
        // The empty-tag test matters because the four strings are shared by all passes: of_getbl
        // leaves them alone for an empty record, and the control would get the previous one's
        // ratios.
        if (!ref || c->tag().empty()) continue;
        *ref = c;
        of_getbl(c->tag(), ls_xbl, ls_ybl, ls_wbl, ls_hbl);
        // Starts from the present geometry, so a coordinate without a usable ratio, or outside the
        // count below, is written back unchanged.
        std::array<int, 4> v = coordinatesOf(*c);
        const Fields fields = fieldsOf(c->typeOf());
        const std::array<std::optional<int>, 4> to{scaled(newwidth, ls_xbl), scaled(newheight, ls_ybl),
                                                   scaled(newwidth, ls_wbl), scaled(newheight, ls_hbl)};
        // Works as a prefix length because the order is x, y, width, height: 2 keeps the size, 3
        // keeps only the height.
        const int count = fields == Fields::Position ? 2 : fields == Fields::PositionWidth ? 3 : 4;
        for (int i = 0; i < count; ++i)
            if (to[i]) v[i] = *to[i];
        if (auto* ln = dynamic_cast<vt::Line*>(c))
            ln->setPoints(v[0], v[1], v[2], v[3]);
        else
            c->setGeometry({v[0], v[1], v[2], v[3]});
    }
    setRedraw(true);
}
