// The log-in checks against t_user and the stored password hashes, on the back-end under test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host_globals.h"
#include "login.h"
#include "password.h"
#include "platform/platform.h"
#include "schema/schema.h"
#include "testkit.h"
#include "window/registry.h"

namespace fs = std::filesystem;

namespace vt::test {
namespace {

// ---------------------------------------------------------------------------------------------------------
// Password hashes

TEST(PasswordHash, MatchesThePbkdf2KnownAnswer) {
    // PBKDF2-HMAC-SHA-256, "password" / "salt", one iteration: the published test vector.
    std::string stored = hashPassword("password", "salt", 1);
    // The stored text has four parts split by dollar signs: the scheme name, the iteration count,
    // then the salt and the derived key in Base64. Comparing the whole text pins this layout as
    // well as the key, so a change of format that would make existing hashes unreadable fails
    // here.
    EXPECT_EQ(stored, "pbkdf2-sha256$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=");
    // Only the password and the stored text go in, so the salt has to be read back out of that
    // text.
    EXPECT_TRUE(verifyPassword("password", stored));
}

TEST(PasswordHash, FreshSaltEachTimeAndOnlyTheRightPasswordMatches) {
    // Sets the count for hashes made without an explicit one, as in the next two calls. Nothing in
    // this test puts the earlier count back.
    setPasswordIterations(1000);
    std::string a = hashPassword("密码Secret1");
    std::string b = hashPassword("密码Secret1");
    EXPECT_NE(a, b) << "each hash gets its own salt";
    // Looks for the ASCII tail of the password, which would show up if the clear text were carried
    // into the stored form.
    EXPECT_EQ(a.find("Secret1"), std::string::npos);
    EXPECT_TRUE(verifyPassword("密码Secret1", a));
    EXPECT_TRUE(verifyPassword("密码Secret1", b));
    EXPECT_FALSE(verifyPassword("密码secret1", a)) << "case matters";
    EXPECT_FALSE(verifyPassword("密码Secret1 ", a)) << "blanks matter";
    EXPECT_FALSE(verifyPassword("", a));
}

// The parameter is a pair: the case name, used only to name the test, and the stored text to try.
class MalformedHashTest : public testing::TestWithParam<std::pair<const char*, const char*>> {};

// The empty password is tried too, because an empty stored text must not count as equal to it.
TEST_P(MalformedHashTest, NeverMatches) {
    const char* stored = GetParam().second;
    EXPECT_FALSE(isPasswordHash(stored));
    EXPECT_FALSE(verifyPassword("secret", stored));
    EXPECT_FALSE(verifyPassword("", stored));
}

// From the third case on, each text departs from the known answer in one part. ShortHash is still
// well-formed Base64, but its 16 characters hold 12 bytes where SHA-256 gives 32, so it has to
// fail on length. MissingPart stops after the salt, leaving three parts of four.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedHashTest,
    testing::Values(
        std::pair{"Empty", ""}, std::pair{"ClearText", "secret"},
        std::pair{"OtherScheme", "md5$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs="},
        std::pair{"ZeroIterations", "pbkdf2-sha256$0$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs="},
        std::pair{"NoCount", "pbkdf2-sha256$$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs="},
        std::pair{"BadBase64", "pbkdf2-sha256$1$c2FsdA==$not*base64"},
        std::pair{"ShortHash", "pbkdf2-sha256$1$c2FsdA==$Eg+2z/z4syxD5yJS"},
        std::pair{"MissingPart", "pbkdf2-sha256$1$c2FsdA=="}),
    [](const auto& info) { return std::string(info.param.first); });

// ---------------------------------------------------------------------------------------------------------
// Log-in on t_user

class LoginTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so it is checked again here.
        // dir_ then stays empty, which TearDown relies on.
        if (IsSkipped()) return;
        setPasswordIterations(1000);
        // The process id keeps test processes running side by side out of each other's folder. A
        // folder left by an earlier process with the same id is removed first, so no old settings
        // are read.
        dir_ = fs::temp_directory_path() / ("vantorel_login_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setApplicationFolder(dir_.string());
        ASSERT_EQ(installSchema(db()), 0) << db().SQLErrText;
        declareHostGlobals();
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
        DatabaseTest::TearDown();
    }

    // Adds an account with a password (stored as a hash) and a use flag.
    void addUser(const std::string& id, const std::string& password, const char* qx = "1") {
        // An empty password is stored as null, not as the hash of an empty text, because null is
        // how the column marks an account without a password.
        Value pw = password.empty() ? Value::null(Type::String) : Value(hashPassword(password));
        ASSERT_EQ(db().execute("insert into t_user (u_id, u_name, u_password, qx, mdbh) values "
                               "(:id, :name, :pw, :qx, '007')",
                               {Value(id), Value("名" + id), pw, Value(qx)}),
                  0)
            << db().SQLErrText;
        // storedPassword ends with a rollback on the same connection, which would discard an
        // account not yet committed.
        ASSERT_EQ(db().commit(), 0);
    }

    // Null comes back as a visible marker, so a test can tell it from an empty text. The rollback
    // ends the read, and also drops any uncommitted change of the caller.
    std::string storedPassword(const std::string& id) {
        Value v;
        db().selectInto("select u_password from t_user where u_id = :id", {Value(id)}, {&v});
        db().rollback();
        return v.isNull() ? "<null>" : v.toString();
    }

    fs::path dir_;
};

// SetUp adds no accounts itself, so these three come from installSchema.
TEST_F(LoginTest, BuiltInAccountsExistWithoutPasswords) {
    for (const char* id : {"admin", "sys", "quimbel"}) EXPECT_EQ(storedPassword(id), "<null>") << id;
}

TEST_F(LoginTest, AdministratorChoosesFirstPasswordWhichIsStoredAsHash) {
    OperatorRow who;
    EXPECT_EQ(checkLogin(db(), "admin", "", who), LoginResult::ChoosePassword);
    // While the column is null there is nothing to compare with, so whatever is typed gives the
    // same answer as an empty password.
    EXPECT_EQ(checkLogin(db(), "admin", "anything", who), LoginResult::ChoosePassword);

    EXPECT_EQ(setFirstPassword(db(), "admin", "", who), LoginResult::Refused) << "empty password";
    ASSERT_EQ(setFirstPassword(db(), "admin", "Adm-2024", who), LoginResult::Ok) << db().SQLErrText;
    EXPECT_EQ(who.id, "admin");
    std::string stored = storedPassword("admin");
    EXPECT_TRUE(isPasswordHash(stored)) << stored;
    EXPECT_EQ(stored.find("Adm-2024"), std::string::npos);

    // From now on the password is required, and a second "first" password is refused.
    EXPECT_EQ(checkLogin(db(), "admin", "Adm-2024", who), LoginResult::Ok);
    EXPECT_EQ(checkLogin(db(), "admin", "", who), LoginResult::Refused);
    // The refusal must also leave the stored hash alone, which the next log-in with the first
    // password shows.
    EXPECT_EQ(setFirstPassword(db(), "admin", "Other-1", who), LoginResult::Refused);
    EXPECT_EQ(checkLogin(db(), "admin", "Adm-2024", who), LoginResult::Ok);
    // A refused password is an ordinary answer and must not mark the transaction as failed.
    EXPECT_FALSE(db().unitOfWorkFailed());
}

// The account is found whatever case the administrator's name is typed in, and so is the first password
// stored for it: no round back to the log-in.
TEST_F(LoginTest, FirstPasswordIsTakenInAnyCaseOfTheAdministratorsName) {
    for (const char* typed : {"Admin", "ADMIN", " aDmin "}) {
        SCOPED_TRACE(typed);
        // The round before left a hash in the column; without this reset the next spelling would
        // be refused instead of asked for a first password.
        ASSERT_EQ(db().execute("update t_user set u_password = null where u_id = 'admin'"), 0);
        ASSERT_EQ(db().commit(), 0);
        OperatorRow who;
        EXPECT_EQ(checkLogin(db(), typed, "", who), LoginResult::ChoosePassword);
        ASSERT_EQ(setFirstPassword(db(), typed, "Adm-2024", who), LoginResult::Ok) << db().SQLErrText;
        EXPECT_EQ(who.id, "admin") << "the session holds the stored id";
        EXPECT_TRUE(isPasswordHash(storedPassword("admin")));
        EXPECT_EQ(checkLogin(db(), typed, "Adm-2024", who), LoginResult::Ok);
        EXPECT_EQ(setFirstPassword(db(), typed, "Other-1", who), LoginResult::Refused);
    }
}

TEST_F(LoginTest, FirstPasswordOnlyForTheAdministrator) {
    OperatorRow who;
    EXPECT_EQ(checkLogin(db(), "sys", "", who), LoginResult::NoPassword);
    // setFirstPassword must check the account itself and not count on the caller having seen
    // ChoosePassword from checkLogin.
    EXPECT_EQ(setFirstPassword(db(), "sys", "x", who), LoginResult::Refused);
    EXPECT_EQ(storedPassword("sys"), "<null>");
}

struct LoginCase {
    const char* name;
    const char* user;
    const char* password;
    LoginResult expected;
};

// Joins the database fixture with the parameter, so SetUp runs anew for each case.
class LoginCaseTest : public LoginTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(LoginCaseTest, Answers) {
    addUser("li", "Li-pass");
    // The use flag "0" bars this account although its password is valid.
    addUser("wang", "Wang-pass", "0");
    OperatorRow who;
    const LoginCase& c = GetParam();
    EXPECT_EQ(checkLogin(db(), c.user, c.password, who), c.expected);
    if (c.expected == LoginResult::Ok) {
        EXPECT_EQ(who.id, "li") << "the stored id, whatever the typed case";
        EXPECT_EQ(who.name, "名li");
        EXPECT_EQ(who.mdbh, "007");
    }
}

// Barred is answered only after the right password; with a wrong one the barred account gets the
// same Refused as an unknown user. An id of blanks alone is trimmed to nothing and gives
// EmptyUser, while blanks around "li" still find it. The hidden account has a null column like
// "sys", yet answers Refused, not NoPassword, as long as no setting holds its password.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginCaseTest,
    testing::Values(LoginCase{"RightPassword", "li", "Li-pass", LoginResult::Ok},
                    LoginCase{"BlanksAroundTheId", "  li ", "Li-pass", LoginResult::Ok},
                    LoginCase{"IdInOtherCase", "LI", "Li-pass", LoginResult::Ok},
                    LoginCase{"WrongPassword", "li", "li-pass", LoginResult::Refused},
                    LoginCase{"EmptyPassword", "li", "", LoginResult::Refused},
                    LoginCase{"UnknownUser", "zhao", "Li-pass", LoginResult::Refused},
                    LoginCase{"EmptyUser", "  ", "Li-pass", LoginResult::EmptyUser},
                    LoginCase{"BarredAccount", "wang", "Wang-pass", LoginResult::Barred},
                    LoginCase{"BarredWrongPassword", "wang", "x", LoginResult::Refused},
                    LoginCase{"HiddenWithoutSetting", "quimbel", "", LoginResult::Refused},
                    LoginCase{"HiddenAnyPassword", "quimbel", "quimbel", LoginResult::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

// The typed text equals the column exactly, but the column is not in hash form, so it is refused
// and never compared as clear text.
TEST_F(LoginTest, ClearPasswordInTheStoredColumnNeverMatches) {
    ASSERT_EQ(db().execute("update t_user set u_password = 'plain' where u_id = 'sys'"), 0);
    ASSERT_EQ(db().commit(), 0);
    OperatorRow who;
    EXPECT_EQ(checkLogin(db(), "sys", "plain", who), LoginResult::Refused);
}

TEST_F(LoginTest, HiddenAccountLogsInOnlyWithThePasswordOfTheSettings) {
    // Written by hand in clear: start-up seals it into a hash before anything reads it.
    ASSERT_EQ(setSetting(kHiddenAccountPassword, "Hid-77"), 1);
    ASSERT_TRUE(sealPasswordSettings());
    std::string sealed = setting(kHiddenAccountPassword);
    EXPECT_TRUE(isPasswordHash(sealed)) << sealed;
    // Reads the file entry directly, not through setting(), to show that the clear text is gone
    // from the file itself.
    EXPECT_EQ(ProfileString("app.ini", "Accounts", "quimbel", "").find("Hid-77"), std::string::npos);
    // Sealing has to be repeatable: hashing the hash again would make the right password fail from
    // the second start-up on.
    ASSERT_TRUE(sealPasswordSettings());
    EXPECT_EQ(setting(kHiddenAccountPassword), sealed) << "a hash is left as it is";

    OperatorRow who;
    EXPECT_EQ(checkLogin(db(), "quimbel", "Hid-77", who), LoginResult::Ok);
    EXPECT_EQ(who.id, "quimbel");
    EXPECT_EQ(checkLogin(db(), "quimbel", "hid-77", who), LoginResult::Refused);
    EXPECT_EQ(storedPassword("quimbel"), "<null>") << "its password is not copied into t_user";
}

TEST_F(LoginTest, SignInFillsSessionAndOperatorGlobalsButNotThePassword) {
    addUser("li", "Li-pass");
    OperatorRow who;
    ASSERT_EQ(checkLogin(db(), "li", "Li-pass", who), LoginResult::Ok);
    // signIn works from the row that checkLogin filled, so a successful check must come first. The
    // typed password is not among its arguments.
    signIn(who);
    EXPECT_EQ(str_sys.userid, "li");
    EXPECT_EQ(str_sys.username, "名li");
    EXPECT_EQ(str_sys.mdbh, "007");
    for (const char* g : {"gs_yhmc", "gs_操作员姓名", "ls_czymc"}) {
        EXPECT_EQ(globals().get(g).toString(), "名li") << g;
    }
    EXPECT_EQ(globals().get("gs_userid").toString(), "li");
    EXPECT_EQ(globals().get("gs_yhkl").toString(), "");

    // The password change checks the old password against the stored hash instead.
    EXPECT_TRUE(verifyOperatorPassword(db(), "Li-pass"));
    // The call takes no user id, so it depends on signIn having set the operator. The text tried
    // here differs from the right password in the case of one letter.
    EXPECT_FALSE(verifyOperatorPassword(db(), "Li-Pass"));
}

TEST_F(LoginTest, MissingUserTableIsADatabaseError) {
    ASSERT_EQ(db().execute("drop table t_user"), 0);
    ASSERT_EQ(db().commit(), 0);
    OperatorRow who;
    // A failed query must not look like an unknown user, so it has its own result, and the
    // database's message must still be there for the caller afterwards.
    EXPECT_EQ(checkLogin(db(), "admin", "x", who), LoginResult::DatabaseError);
    EXPECT_FALSE(db().SQLErrText.empty());
}

}  // namespace
}  // namespace vt::test
