// The nullable script value: what each declared type stores, the conversions of assign()/as() and the
// readers, equality across kinds, and the default text of each type (String(v) without a format).
//
// These conversions decide what every script variable, SQL host variable and data-window item holds, so
// they follow the script language exactly: integers wrap to their width, fractions truncate toward zero,
// Real keeps single precision, text that is no number does not become one.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/invariant.h"
#include "value/value.h"
#include "value/value_internal.h"

namespace vt {

using detail::wrapDoubleToType;
using detail::wrapToType;

std::string_view typeName(Type t) {
    switch (t) {
        case Type::Any:
            return "any";
        case Type::String:
            return "string";
        case Type::Boolean:
            return "boolean";
        case Type::Integer:
            return "integer";
        case Type::UInt:
            return "uint";
        case Type::Long:
            return "long";
        case Type::ULong:
            return "ulong";
        case Type::LongLong:
            return "longlong";
        case Type::Real:
            return "real";
        case Type::Double:
            return "double";
        case Type::Decimal:
            return "decimal";
        case Type::Date:
            return "date";
        case Type::Time:
            return "time";
        case Type::DateTime:
            return "datetime";
        case Type::Blob:
            return "blob";
    }
    // The switch has no default and names every type, so this line serves only a value outside the
    // enum.
    return "any";
}

// Boolean is not numeric here, although convert() turns it into 1 or 0.
bool isNumeric(Type t) {
    switch (t) {
        case Type::Integer:
        case Type::UInt:
        case Type::Long:
        case Type::ULong:
        case Type::LongLong:
        case Type::Real:
        case Type::Double:
        case Type::Decimal:
            return true;
        default:
            return false;
    }
}

namespace {

// The decimal a stored double stands for: Real values carry 7 significant digits, Double values 15.
Decimal decimalOfStored(double v, Type t) {
    // A Real 0.1 is kept as the double 0.10000000149..., so taking 15 digits would bring the noise
    // of the widening into the decimal. With 7 digits it comes out as 0.1 again.
    return detail::decimalFromBinary(v, t == Type::Real ? 7 : 15);
}

std::optional<bool> boolOfText(std::string_view s) {
    if (detail::equalsNoCase(s, "true")) return true;
    if (detail::equalsNoCase(s, "false")) return false;
    return std::nullopt;
}

// Converts the non-null `from` to declared type `to`; nothing when the script cannot do it.
std::optional<Value::Data> convert(const Value& from, Type to) {
    // The target type is chosen first, then the kind actually stored. Whatever a case returns must
    // be the kind keptAs() accepts for the target, which assign() asserts. Callers filter nulls
    // beforehand: a null that got here would become "" for String instead of staying null.
    const Value::Data& d = from.data();
    switch (to) {
        case Type::Any:
            return d;
        case Type::String:
            if (auto* b = std::get_if<Blob>(&d)) return std::string(b->begin(), b->end());
            return String(from);
        case Type::Boolean:
            if (auto* b = std::get_if<bool>(&d)) return *b;
            if (auto* s = std::get_if<std::string>(&d)) {
                if (auto b = boolOfText(*s)) return *b;
                // The words are tried first, then the number rules, so "0.00" is false and "-3" is
                // true. Text that is neither gives nothing.
                if (auto n = detail::readNumber(*s)) return !Dec(*s).isZero();
                return std::nullopt;
            }
            if (auto* i = std::get_if<int64_t>(&d)) return *i != 0;
            if (auto* f = std::get_if<double>(&d)) return *f != 0;
            if (auto* x = std::get_if<Decimal>(&d)) return !x->isZero();
            return std::nullopt;
        case Type::Integer:
        case Type::UInt:
        case Type::Long:
        case Type::ULong:
        case Type::LongLong:
            // Integers are wrapped too, since all widths share int64_t: a Long of 70000 becomes
            // 4464 as an Integer or UInt.
            if (auto* i = std::get_if<int64_t>(&d)) return wrapToType(*i, to);
            if (auto* f = std::get_if<double>(&d)) return wrapDoubleToType(*f, to);
            if (auto* x = std::get_if<Decimal>(&d))
                return wrapToType(x->mantissa() / detail::pow10(x->scale()), to);
            if (auto* b = std::get_if<bool>(&d)) return int64_t{*b ? 1 : 0};
            if (auto* s = std::get_if<std::string>(&d)) {
                // Dec gives 0 for text that is no number, which would look the same as a real "0",
                // so the text is tested first.
                if (!IsNumber(*s)) return std::nullopt;
                const Decimal x = Dec(*s);
                return wrapToType(x.mantissa() / detail::pow10(x.scale()), to);
            }
            return std::nullopt;
        case Type::Real:
        case Type::Double: {
            double v;
            if (auto* i = std::get_if<int64_t>(&d)) {
                v = static_cast<double>(*i);
            } else if (auto* f = std::get_if<double>(&d)) {
                v = *f;
            } else if (auto* x = std::get_if<Decimal>(&d)) {
                v = x->toDouble();
            } else if (auto* b = std::get_if<bool>(&d)) {
                v = *b ? 1 : 0;
            } else if (auto* s = std::get_if<std::string>(&d)) {
                if (!IsNumber(*s)) return std::nullopt;
                // For Real the text is read as a single directly, so it is rounded only once.
                v = to == Type::Real ? static_cast<double>(Real(*s)) : Double(*s);
            } else {
                return std::nullopt;
            }
            // Rounds to single precision and widens back, so that a stored Real is exactly a
            // single. A Double of 1e300 becomes the largest single.
            if (to == Type::Real) v = static_cast<double>(clampToFloat(v));
            return v;
        }
        case Type::Decimal: {
            // A number beyond the decimal range is refused, never wrapped or taken as 0.
            std::optional<Decimal> x;
            if (auto* dec = std::get_if<Decimal>(&d))
                x = *dec;
            else if (auto* i = std::get_if<int64_t>(&d))
                x = Decimal(static_cast<long long>(*i));
            else if (auto* f = std::get_if<double>(&d))
                x = decimalOfStored(*f, from.type());
            else if (auto* b = std::get_if<bool>(&d))
                x = Decimal(*b ? 1 : 0);
            else if (auto* s = std::get_if<std::string>(&d))
                x = detail::decimalOfText(*s);
            // x is still empty for kinds with no decimal reading, such as a Date or a Blob. A
            // source that already holds the overflow value is refused here too.
            if (!x || x->overflowed()) return std::nullopt;
            return *x;
        }
        case Type::Date:
            if (auto* x = std::get_if<Date>(&d)) return *x;
            if (auto* x = std::get_if<DateTime>(&d)) return x->date();
            if (auto* s = std::get_if<std::string>(&d)) {
                // ToDate answers 1900-01-01 for invalid text, which is also a real date, so only
                // this test can tell a failure. The Time and DateTime cases test first for the
                // same reason.
                if (!IsDate(*s)) return std::nullopt;
                return ToDate(*s);
            }
            return std::nullopt;
        case Type::Time:
            if (auto* x = std::get_if<Time>(&d)) return *x;
            if (auto* x = std::get_if<DateTime>(&d)) return x->time();
            if (auto* s = std::get_if<std::string>(&d)) {
                if (!IsTime(*s)) return std::nullopt;
                return ToTime(*s);
            }
            return std::nullopt;
        case Type::DateTime:
            if (auto* x = std::get_if<DateTime>(&d)) return *x;
            // A Date becomes midnight of that day. A Time has no day to offer, so it falls through
            // to the refusal below.
            if (auto* x = std::get_if<Date>(&d)) return DateTime(*x, Time());
            if (auto* s = std::get_if<std::string>(&d)) {
                if (!IsDate(*s)) return std::nullopt;
                return ToDateTime(*s);
            }
            return std::nullopt;
        case Type::Blob:
            if (auto* b = std::get_if<Blob>(&d)) return *b;
            if (auto* s = std::get_if<std::string>(&d)) return Blob(s->begin(), s->end());
            return std::nullopt;
    }
    return std::nullopt;
}

// Whether `d` is the kind a value declared `t` keeps: every integer width as int64_t, Real and Double as
// double, each other type as itself. A null fits every type; a value of type Any holds nothing, since
// assigning to it takes the declared type of what it is given.
bool keptAs(Type t, const Value::Data& d) {
    // The index is the position of the stored kind in Value::Data, with 0 for null. keptAs,
    // typeOfData and String(v) all rely on this order, so a change to the variant's list must be
    // carried into each of them.
    switch (d.index()) {
        case 0:
            return true;
        case 1:
            return t == Type::String;
        case 2:
            return t == Type::Boolean;
        case 3:
            return t == Type::Integer || t == Type::UInt || t == Type::Long || t == Type::ULong ||
                   t == Type::LongLong;
        case 4:
            return t == Type::Real || t == Type::Double;
        case 5:
            return t == Type::Decimal;
        case 6:
            return t == Type::Date;
        case 7:
            return t == Type::Time;
        case 8:
            return t == Type::DateTime;
        case 9:
            return t == Type::Blob;
    }
    return false;
}

// The declared type that a value of type Any takes from what it holds.
Type typeOfData(const Value::Data& d) {
    // The stored kind does not tell the integer width, nor Real from Double, so the widest type is
    // given. operator== corrects the Real case itself from the declared type.
    switch (d.index()) {
        case 1:
            return Type::String;
        case 2:
            return Type::Boolean;
        case 3:
            return Type::LongLong;
        case 4:
            return Type::Double;
        case 5:
            return Type::Decimal;
        case 6:
            return Type::Date;
        case 7:
            return Type::Time;
        case 8:
            return Type::DateTime;
        case 9:
            return Type::Blob;
        default:
            return Type::Any;
    }
}

}  // namespace

Value::Value(std::string s) : type_(Type::String), data_(std::move(s)) {}
Value::Value(std::string_view s) : type_(Type::String), data_(std::string(s)) {}
Value::Value(const char* s) : type_(Type::String) {
    // A null pointer gives a null of type String, not an empty string.
    if (s) data_ = std::string(s);
}
Value::Value(bool b) : type_(Type::Boolean), data_(b) {}
// An int is declared Long, while both long types give LongLong. The declared type decides how
// later assignments wrap, so a 16-bit value has to come from ofInteger.
Value::Value(int v) : type_(Type::Long), data_(int64_t{v}) {}
Value::Value(long v) : type_(Type::LongLong), data_(int64_t{v}) {}
Value::Value(long long v) : type_(Type::LongLong), data_(int64_t{v}) {}
Value::Value(double v) : type_(Type::Double), data_(v) {}
// An overflowed Decimal is accepted here as it is; assign() refuses it when it is copied into a
// value declared Decimal.
Value::Value(Decimal v) : type_(Type::Decimal), data_(v) {}
Value::Value(Date v) : type_(Type::Date), data_(v) {}
Value::Value(Time v) : type_(Type::Time), data_(v) {}
Value::Value(DateTime v) : type_(Type::DateTime), data_(v) {}
Value::Value(Blob v) : type_(Type::Blob), data_(std::move(v)) {}

// A default Value already holds null, so only the declared type has to be set. The factories below
// start from here and then fill in the data.
Value Value::null(Type t) {
    Value v;
    v.type_ = t;
    return v;
}

Value Value::initial(Type t) {
    Value v;
    v.type_ = t;
    switch (t) {
        case Type::Any:
            // Any has no initial value of its own and stays null, so it can still take the type of
            // its first assignment.
            break;
        case Type::String:
            v.data_ = std::string();
            break;
        case Type::Boolean:
            v.data_ = false;
            break;
        case Type::Integer:
        case Type::UInt:
        case Type::Long:
        case Type::ULong:
        case Type::LongLong:
            // All widths store int64_t; another kind here would fail the keptAs() check in
            // String(v).
            v.data_ = int64_t{0};
            break;
        case Type::Real:
        case Type::Double:
            v.data_ = 0.0;
            break;
        case Type::Decimal:
            v.data_ = Decimal();
            break;
        case Type::Date:
            v.data_ = Date();
            break;
        case Type::Time:
            v.data_ = Time();
            break;
        case Type::DateTime:
            v.data_ = DateTime();
            break;
        case Type::Blob:
            v.data_ = Blob();
            break;
    }
    return v;
}

Value Value::ofInteger(int16_t v) {
    Value out = null(Type::Integer);
    out.data_ = int64_t{v};
    return out;
}

Value Value::ofLong(int32_t v) {
    Value out = null(Type::Long);
    out.data_ = int64_t{v};
    return out;
}

Value Value::ofReal(float v) {
    Value out = null(Type::Real);
    // Widening a float to double is exact, so the single can be recovered without loss when the
    // text is made.
    out.data_ = static_cast<double>(v);
    return out;
}

bool Value::assign(const Value& v) {
    if (type_ == Type::Any) {
        // An untyped value takes what it is given, declared type included.
        type_ = v.type_;
        // From now on the value has a declared type: after taking a Long it converts later input
        // to Long. Given a null of type Any, it stays untyped.
        data_ = v.data_;
        return true;
    }
    // Has to come before the conversion, which would turn a null into "" for a String. The
    // declared type is kept, and storing a null counts as success.
    if (v.isNull()) {
        setNull();
        return true;
    }
    // The same declared type needs no wrapping or rounding. The overflow value is the one content
    // refused on this path.
    if (v.type_ == type_) {
        if (auto* x = std::get_if<Decimal>(&v.data_); x && x->overflowed()) {
            setNull();  // beyond the decimal range: refused like any other conversion
            return false;
        }
        data_ = v.data_;
        return true;
    }
    auto converted = convert(v, type_);
    if (!converted) {
        // A failed assignment does not keep the former value: the result is null and false.
        setNull();
        return false;
    }
    VT_ASSERT(keptAs(type_, *converted), "a conversion gives the kind its target type keeps");
    data_ = std::move(*converted);
    return true;
}

Value Value::as(Type t) const {
    // Asking for Any gives a plain copy that keeps its own type. For any other type the result of
    // assign() is dropped, so a failed conversion shows only as a null of type t.
    Value out = null(t == Type::Any ? type_ : t);
    if (t == Type::Any) {
        out.data_ = data_;
        return out;
    }
    out.assign(*this);
    return out;
}

std::string Value::toString() const {
    return String(*this);
}

bool Value::toBool() const {
    if (isNull()) return false;
    auto c = convert(*this, Type::Boolean);
    // Text that is neither a word for a truth value nor a number reads as false, as does a date.
    return c && std::get<bool>(*c);
}

// Unlike assign(), this does not wrap to a width. A Double of 1e300 gives the largest int64_t,
// where assigning it to a LongLong would keep its low 64 bits. Infinity and NaN read as 0.
int64_t Value::toInt64() const {
    if (auto* i = std::get_if<int64_t>(&data_)) return *i;
    if (auto* f = std::get_if<double>(&data_)) return std::isfinite(*f) ? clampToInt64(*f) : 0;
    if (auto* x = std::get_if<Decimal>(&data_)) return x->toLongLong();
    if (auto* b = std::get_if<bool>(&data_)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&data_)) return Dec(*s).toLongLong();
    return 0;
}

double Value::toDouble() const {
    if (auto* f = std::get_if<double>(&data_)) return *f;
    if (auto* i = std::get_if<int64_t>(&data_)) return static_cast<double>(*i);
    if (auto* x = std::get_if<Decimal>(&data_)) return x->toDouble();
    if (auto* b = std::get_if<bool>(&data_)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&data_)) return Double(*s);
    return 0;
}

// Uses the declared type for a stored double, so a Real 0.1 gives 0.1 and not the digits of its
// widened form.
Decimal Value::toDecimal() const {
    if (auto* x = std::get_if<Decimal>(&data_)) return *x;
    if (auto* i = std::get_if<int64_t>(&data_)) return Decimal(static_cast<long long>(*i));
    if (auto* f = std::get_if<double>(&data_)) return decimalOfStored(*f, type_);
    if (auto* b = std::get_if<bool>(&data_)) return Decimal(*b ? 1 : 0);
    if (auto* s = std::get_if<std::string>(&data_)) return Dec(*s);
    return Decimal();
}

Date Value::toDate() const {
    if (auto* x = std::get_if<Date>(&data_)) return *x;
    if (auto* x = std::get_if<DateTime>(&data_)) return x->date();
    // Invalid text gives the default date here, while as(Type::Date) gives null. Use as() where a
    // failure has to be noticed.
    if (auto* s = std::get_if<std::string>(&data_)) return ToDate(*s);
    return Date();
}

Time Value::toTime() const {
    if (auto* x = std::get_if<Time>(&data_)) return *x;
    if (auto* x = std::get_if<DateTime>(&data_)) return x->time();
    if (auto* s = std::get_if<std::string>(&data_)) return ToTime(*s);
    return Time();
}

DateTime Value::toDateTime() const {
    if (auto* x = std::get_if<DateTime>(&data_)) return *x;
    if (auto* x = std::get_if<Date>(&data_)) return DateTime(*x, Time());
    if (auto* s = std::get_if<std::string>(&data_)) return ToDateTime(*s);
    return DateTime();
}

// Returns a reference, so the empty result is a static that outlives the call. A reference to
// stored bytes holds only until this value is changed or destroyed. Text is not converted here;
// as(Type::Blob) does that.
const Blob& Value::toBlob() const {
    static const Blob kEmpty;
    if (auto* b = std::get_if<Blob>(&data_)) return *b;
    return kEmpty;
}

bool operator==(const Value& a, const Value& b) {
    // Two nulls are equal whatever their declared types, and a null never equals a value, not even
    // "" or 0.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    const Value::Data& x = a.data_;
    const Value::Data& y = b.data_;
    // The declared types are not compared: a Long 5 equals a LongLong 5. A Real 0.1 and a Double
    // 0.1 differ, because the stored doubles differ.
    if (x.index() == y.index()) {
        // Same stored kind: Decimal compares across scales, the rest by value.
        return x == y;
    }
    auto numericKind = [](const Value::Data& d) {
        return std::holds_alternative<int64_t>(d) || std::holds_alternative<double>(d) ||
               std::holds_alternative<Decimal>(d);
    };
    if (numericKind(x) && numericKind(y)) {
        // Once a double is involved both sides are compared as doubles. An integer against a
        // Decimal stays exact, so 5 equals 5.00.
        if (std::holds_alternative<double>(x) || std::holds_alternative<double>(y))
            return a.toDouble() == b.toDouble();
        return a.toDecimal() == b.toDecimal();
    }
    // Different kinds otherwise: the text side (or the date side) is converted to the other's kind.
    const Value& text = std::holds_alternative<std::string>(x) ? a : b;
    // If neither side is text, `text` is simply b, and the string test below ends the comparison
    // as unequal, for example for a Boolean against a number.
    const Value& other = &text == &a ? b : a;
    Type target = typeOfData(other.data_);
    if (std::holds_alternative<Date>(x) || std::holds_alternative<Date>(y)) {
        // The Date side reads as midnight, so it equals only a DateTime at 00:00:00 of that day.
        if (std::holds_alternative<DateTime>(x) || std::holds_alternative<DateTime>(y))
            return a.toDateTime() == b.toDateTime();
    }
    if (!std::holds_alternative<std::string>(text.data_)) return false;
    // The text has to be read as a single to match a stored Real: "0.1" read as a double is not
    // the widened single 0.1.
    if (target == Type::Double && other.type_ == Type::Real) target = Type::Real;
    auto converted = convert(text, target);
    // Text that cannot be converted is unequal, not an error. Otherwise both sides now hold the
    // same kind, so "12.50" equals a Decimal 12.5.
    return converted && *converted == other.data_;
}

// ---- String(v): the default text of each type -----------------------------------------------------------

std::string String(const Value& v) {
    const Value::Data& d = v.data();
    // The text of a double depends on the declared type (a Real shows single precision).
    VT_ASSERT(keptAs(v.type(), d), "a value holds the kind its declared type keeps");
    switch (d.index()) {
        case 0:
            return std::string();
        case 1:
            return std::get<std::string>(d);
        case 2:
            return std::get<bool>(d) ? "true" : "false";
        case 3:
            return std::to_string(std::get<int64_t>(d));
        case 4: {
            // Shortest text that reads back to the same number, of the single or the double.
            char buf[64];
            // The shortest form of a double takes at most 24 characters, so the buffer cannot run
            // out and the error code of to_chars is not looked at. clampToFloat returns a float,
            // which selects the single-precision overload: a Real 0.1 shows as "0.1", not
            // "0.10000000149011612".
            const double f = std::get<double>(d);
            auto r = v.type() == Type::Real ? std::to_chars(buf, buf + sizeof buf, clampToFloat(f))
                                            : std::to_chars(buf, buf + sizeof buf, f);
            return std::string(buf, r.ptr);
        }
        case 5:
            return std::get<Decimal>(d).toString();
        case 6:
            return detail::dateText(std::get<Date>(d));
        case 7:
            return detail::timeText(std::get<Time>(d));
        case 8: {
            const DateTime& dt = std::get<DateTime>(d);
            return detail::dateText(dt.date()) + ' ' + detail::timeText(dt.time());
        }
        case 9: {
            // The bytes are taken over as they are, with no encoding step, just as convert() does
            // from Blob to String.
            const Blob& b = std::get<Blob>(d);
            return std::string(b.begin(), b.end());
        }
    }
    return std::string();
}

}  // namespace vt
