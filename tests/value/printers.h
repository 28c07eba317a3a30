// Readable failure output for the value types in the tests of this folder.
#pragma once

#include <ostream>

#include "value/value.h"

namespace vt {

// GoogleTest finds these PrintTo overloads by argument-dependent lookup, so they must stay in the
// namespace of the value types. The short makers below them build test values from literals.
inline void PrintTo(const Decimal& d, std::ostream* os) {
    *os << d.toString();
}
inline void PrintTo(const Date& d, std::ostream* os) {
    *os << String(Value(d));
}
// Microseconds are added because the default text stops at seconds, and two unequal times could
// print alike.
inline void PrintTo(const Time& t, std::ostream* os) {
    *os << String(Value(t)) << '+' << t.microsecond() << "us";
}
inline void PrintTo(const DateTime& t, std::ostream* os) {
    *os << String(Value(t));
}
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << typeName(v.type()) << '(' << (v.isNull() ? "null" : String(v)) << ')';
}

// A malformed literal makes value() throw instead of yielding a wrong operand.
inline Decimal dec(const char* text) {
    return Decimal::parse(text).value();
}
inline Date date(int y, int m, int d) {
    return Date::make(y, m, d).value();
}
inline Time time(int h, int m, int s, int us = 0) {
    return Time::make(h, m, s, us).value();
}

}  // namespace vt
