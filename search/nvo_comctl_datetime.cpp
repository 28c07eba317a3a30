#include "nvo_comctl_datetime.h"

#include <unordered_map>

#include "uo_comctl_datetime.h"

namespace {

// The program's window handles: each names a live window, user object or picker until it is destroyed.
struct HandleTable {
    std::unordered_map<long, vt::Ref<vt::Object>> objects;
    std::unordered_map<const vt::Object*, long> handles;
    long next = 0x10000;
};

HandleTable& handleTable() {
    static HandleTable table;
    return table;
}

}  // namespace

long nvo_comctl_datetime::handleOf(vt::Object* window) {
    if (window == nullptr) return 0;
    HandleTable& t = handleTable();
    auto it = t.handles.find(window);
    if (it != t.handles.end()) {
        auto live = t.objects.find(it->second);
        if (live != t.objects.end() && live->second.get() == window) return it->second;
    }
    const long h = t.next++;
    t.handles[window] = h;
    t.objects[h] = vt::Ref<vt::Object>(window);
    return h;
}

bool nvo_comctl_datetime::IsWindow(long handle) {
    HandleTable& t = handleTable();
    auto it = t.objects.find(handle);
    return it != t.objects.end() && it->second.isValid();
}

void uo_comctl_datetime::destroyWindow() {
    HandleTable& t = handleTable();
    t.objects.erase(handle_);
    t.handles.erase(this);
    setVisible(false);
}

uo_comctl_datetime* nvo_comctl_datetime::picker() const {
    if (!IsWindow(ilhandle)) return nullptr;
    return dynamic_cast<uo_comctl_datetime*>(handleTable().objects[ilhandle].get());
}

vt::DateTime nvo_comctl_datetime::of_getdatetime(const systemtime& st) {
    const vt::Date d = vt::Date::make(st.wyear, st.wmonth, st.wday).value_or(vt::Date());
    const vt::Time t = vt::Time::make(st.whour, st.wminute, st.wsecond).value_or(vt::Time());
    return vt::DateTime(d, t);
}

void nvo_comctl_datetime::of_getsystemtime(const vt::DateTime& dt, systemtime& st) {
    systemtime local;
    local.wyear = static_cast<uint16_t>(dt.date().year());
    local.wmonth = static_cast<uint16_t>(dt.date().month());
    local.wday = static_cast<uint16_t>(dt.date().day());
    local.whour = static_cast<uint16_t>(dt.time().hour());
    local.wminute = static_cast<uint16_t>(dt.time().minute());
    local.wsecond = static_cast<uint16_t>(dt.time().second());
    st = local;
}

vt::Value nvo_comctl_datetime::of_getdatetime() const {
    uo_comctl_datetime* p = picker();
    if (p == nullptr) return vt::Value::null(vt::Type::DateTime);
    return p->pickerValue();
}

long nvo_comctl_datetime::of_create(long alparent, long alstyle, long alx, long aly, long alwidth,
                                    long alheight) {
    if (IsWindow(ilhandle)) return ilhandle;
    if (!IsWindow(alparent)) return 0;
    auto* parent = dynamic_cast<vt::Container*>(handleTable().objects[alparent].get());
    if (parent == nullptr) return 0;
    static int created = 0;
    auto* p = parent->add<uo_comctl_datetime>("datetime_" + std::to_string(++created),
                                              {vt::pixelsToUnitsX(alx), vt::pixelsToUnitsY(aly),
                                               vt::pixelsToUnitsX(alwidth), vt::pixelsToUnitsY(alheight)});
    p->style = alstyle + ws_child + ws_visible;
    p->triggerEvent("constructor");
    p->setVisible(true);
    ilhandle = p->handle();
    return ilhandle;
}

bool nvo_comctl_datetime::of_destroy() {
    uo_comctl_datetime* p = picker();
    if (p != nullptr) p->destroyWindow();
    return true;
}

long nvo_comctl_datetime::of_gethandle() const {
    return IsWindow(ilhandle) ? ilhandle : -1;
}

void nvo_comctl_datetime::of_sethandle(long alhandle) {
    if (!IsWindow(alhandle) || alhandle == ilhandle) return;
    if (IsWindow(ilhandle)) of_destroy();
    ilhandle = alhandle;
}

long nvo_comctl_datetime::of_getrange(vt::Value& adtmin, vt::Value& adtmax) const {
    adtmin = vt::Value::null(vt::Type::DateTime);
    adtmax = vt::Value::null(vt::Type::DateTime);
    uo_comctl_datetime* p = picker();
    if (p == nullptr) return -1;
    long flags = 0;
    if (auto m = p->minimum()) {
        flags += gdtr_min;
        adtmin = vt::Value(*m);
    }
    if (auto m = p->maximum()) {
        flags += gdtr_max;
        adtmax = vt::Value(*m);
    }
    return flags;
}

bool nvo_comctl_datetime::of_setrange(const vt::Value& adtmin, const vt::Value& adtmax) {
    uo_comctl_datetime* p = picker();
    if (p == nullptr) return false;
    // Through the picker's record, so that the limits keep whole seconds as its values do.
    auto limit = [](const vt::Value& v) -> std::optional<vt::DateTime> {
        if (v.isNull()) return std::nullopt;
        systemtime st;
        of_getsystemtime(v.toDateTime(), st);
        return of_getdatetime(st);
    };
    p->setRange(limit(adtmin), limit(adtmax));
    return true;
}

bool nvo_comctl_datetime::of_setformat(const std::string& asformat) {
    uo_comctl_datetime* p = picker();
    if (p == nullptr) return false;
    p->setDisplayFormat(asformat);
    return true;
}

bool nvo_comctl_datetime::of_setmcolor(int icolor, long lrgb) {
    uo_comctl_datetime* p = picker();
    if (p == nullptr) return false;
    return p->setCalendarColor(icolor, lrgb) != 0;
}

long nvo_comctl_datetime::of_getmcolor(int icolor) const {
    uo_comctl_datetime* p = picker();
    return p == nullptr ? -1 : p->calendarColor(icolor);
}

bool nvo_comctl_datetime::of_setdatetime(const vt::Value& adtdatetime) {
    uo_comctl_datetime* p = picker();
    if (p == nullptr) return false;
    if (adtdatetime.isNull()) return p->setPickerValue(vt::Value::null(vt::Type::DateTime));
    systemtime st;
    of_getsystemtime(adtdatetime.toDateTime(), st);
    return p->setPickerValue(vt::Value(of_getdatetime(st)));
}
