// The one password masker of connection texts (addresses, DBParm, error texts): every form a password
// takes is hidden, and nothing else changes.
#include <gtest/gtest.h>

#include <string>

#include "sql/transaction.h"

namespace {

struct MaskCase {
    const char* name;
    const char* text;
    const char* masked;
};

class MaskPasswords : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskPasswords, HidesOnlyThePassword) {
    EXPECT_EQ(vt::maskPasswords(GetParam().text), GetParam().masked);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MaskPasswords,
    testing::Values(
        MaskCase{"Nothing", "DSN=acc;UID=sa", "DSN=acc;UID=sa"},
        MaskCase{"PwdAnyCase", "uid=sa;Pwd=abc;x=1", "uid=sa;Pwd=***;x=1"},
        MaskCase{"PwdInBraces", "PWD={a;b'c};UID=u", "PWD=***;UID=u"},
        MaskCase{"BracedWithDoubledBrace", "PWD={a}}b};UID=u", "PWD=***;UID=u"},
        MaskCase{"PwdAtEnd", "DSN=a;PWD=p", "DSN=a;PWD=***"},
        MaskCase{"TwoItems", "PWD=a;password=b", "PWD=***;password=***"},
        MaskCase{"BlanksAroundEquals", "UID=sa; PWD = x ;DSN=a", "UID=sa; PWD = *** ;DSN=a"},
        MaskCase{"QuotedWithABlank", "host=h password='a b' user=u", "host=h password=*** user=u"},
        MaskCase{"QuotedWithDoubledQuote", "password='a''b c' user=u", "password=*** user=u"},
        MaskCase{"QuotedWithBackslash", "password='a\\' b' user=u", "password=*** user=u"},
        MaskCase{"DoubleQuoted", "PASSWORD=\"x y\";UID=u", "PASSWORD=***;UID=u"},
        MaskCase{"QuoteInsideABareValue", "Pwd=ab'cd;UID=u", "Pwd=***;UID=u"},
        MaskCase{"QuoteInsideABareValueAtEnd", "Pwd=ab'cd", "Pwd=***"},
        MaskCase{"InsideAQuotedConnectString", "ConnectString='DSN=acc;UID=sa;PWD=abc',DisableBind=1",
                 "ConnectString='DSN=acc;UID=sa;PWD=***',DisableBind=1"},
        MaskCase{"CommaBeforeTheNextItem", "PWD=a,b,DisableBind=1", "PWD=***,DisableBind=1"},
        MaskCase{"QuotedConnectStringAtEnd", "ConnectString='DSN=a;PWD=abc'",
                 "ConnectString='DSN=a;PWD=***'"},
        MaskCase{"KeyAfterAnUnderscore", "db_pwd=x;y=1", "db_pwd=***;y=1"},
        MaskCase{"LineBreakEndsTheValue", "password=x\nnext line", "password=***\nnext line"},
        MaskCase{"KeyInsideAWord", "oldpwd=keep", "oldpwd=keep"},
        MaskCase{"AddressAndQuery", "postgresql://u:p@h:5432/db?password=q&sslmode=x",
                 "postgresql://u:***@h:5432/db?password=***&sslmode=x"},
        MaskCase{"FilePath", "data/vantorel.db", "data/vantorel.db"},
        MaskCase{"AddressWithoutPassword", "postgresql://u@h/db", "postgresql://u@h/db"},
        MaskCase{"AddressWithUserAndPort", "postgresql://vantorel@127.0.0.1:55432/db",
                 "postgresql://vantorel@127.0.0.1:55432/db"},
        MaskCase{"QueryPasswordAfterOtherKeys", "postgresql://host/db?user=u&PASSWORD=xyz&sslmode=disable",
                 "postgresql://host/db?user=u&PASSWORD=***&sslmode=disable"},
        MaskCase{"ShortSchemeAddressAndQuery", "postgres://u:a1@host/db?password=b2",
                 "postgres://u:***@host/db?password=***"},
        MaskCase{"AddressWithPortOnly", "postgresql://h:5432/db", "postgresql://h:5432/db"},
        MaskCase{"AddressPasswordWithASlash", "postgresql://u:pa/ss@h:5432/db",
                 "postgresql://u:***@h:5432/db"},
        MaskCase{"AddressPasswordWithABlank", "postgresql://u:pa ss@h/db", "postgresql://u:***@h/db"},
        MaskCase{"AddressPasswordWithAnAt", "postgresql://u:p@ss@h/db", "postgresql://u:***@h/db"},
        MaskCase{"AddressInsideAMessage", "connect to postgresql://u:s/1@h/db failed: timeout",
                 "connect to postgresql://u:***@h/db failed: timeout"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
