// Events by name: ancestor and descendant scripts, return values, posting, errors; non-visual objects,
// the class registry and the global store.
#include <functional>
#include <stdexcept>

#include "support.h"

namespace vt::test {
namespace {

// An ancestor class with one script on ue_go that returns 1.
class n_base : public NonVisualObject {
  public:
    // Base constructors run first in C++, so this script is registered before any script a
    // descendant adds. That gives the chain its order, ancestor first.
    n_base() {
        setClassName("n_base");
        on("ue_go", [](Args&) -> Value {
            log("base");
            return 1;
        });
    }
};

// Extends the ancestor's script under a differently cased name, which still joins the same chain.
// By the time it runs, ancestorReturnValue holds the 1 from n_base.
class n_extends : public n_base {
  public:
    n_extends() {
        setClassName("n_extends");
        on("UE_GO", [](Args& a) -> Value {
            log("extends saw " + a.ancestorReturnValue.toString());
            return 2;
        });
    }
};

// Its script returns nothing, so the ancestor's 1 remains the result of the event.
class n_extends_silent : public n_base {
  public:
    n_extends_silent() {
        setClassName("n_extends_silent");
        on("ue_go", [](Args&) { log("silent"); });
    }
};

// ScriptMode::Override drops the ancestor's script from the chain: "base" is not logged and the
// result is 3.
class n_overrides : public n_base {
  public:
    n_overrides() {
        setClassName("n_overrides");
        on(
            "ue_go",
            [](Args&) -> Value {
                log("overrides");
                return 3;
            },
            ScriptMode::Override);
    }
};

// An override that runs the ancestor's script itself, at a point of its own choosing.
class n_calls_ancestor : public n_base {
  public:
    n_calls_ancestor() {
        setClassName("n_calls_ancestor");
        on(
            "ue_go",
            [this](Args& a) -> Value {
                log("before");
                // Runs n_base's script now and hands back its 1, so the log reads "before",
                // "base", "after 1". The event still returns this script's own 4.
                const Value r = callAncestor(a);
                log("after " + r.toString());
                return 4;
            },
            ScriptMode::Override);
    }
};

// A third level extending an override: the chain starts at the override.
class n_grandchild : public n_overrides {
  public:
    // Its script returns no value, so the 3 from n_overrides stands, and "base" stays out of the
    // log because the override had already cut it off.
    n_grandchild() {
        setClassName("n_grandchild");
        on("ue_go", [](Args&) { log("grandchild"); });
    }
};

// One class and what its ue_go must log and return. The case holds a factory and not an object,
// because test parameters must be copyable and a unique_ptr is not. The name becomes part of the
// test's name, so it has to be unique and free of spaces.
struct ChainCase {
    const char* name;
    std::function<std::unique_ptr<Object>()> make;
    std::vector<std::string> log;
    long long result;
};

class ScriptChain : public testing::TestWithParam<ChainCase> {};

TEST_P(ScriptChain, RunsInOrderAndReturnsTheLastValue) {
    // The log is shared between tests, so entries left by an earlier one would spoil the
    // comparison.
    eventLog().clear();
    auto object = GetParam().make();
    // The third spelling of the name, after ue_go and UE_GO, finds the same scripts.
    const Value r = object->triggerEvent("Ue_Go");
    EXPECT_EQ(eventLog(), GetParam().log);
    EXPECT_EQ(r.toInt64(), GetParam().result);
}

// Gives the factories one signature that returns the base type, so that make<n_base> and the
// others all fit ChainCase::make.
template <class T>
std::unique_ptr<Object> make() {
    return std::make_unique<T>();
}

INSTANTIATE_TEST_SUITE_P(
    Events, ScriptChain,
    testing::Values(ChainCase{"AncestorOnly", make<n_base>, {"base"}, 1},
                    ChainCase{"DescendantExtends", make<n_extends>, {"base", "extends saw 1"}, 2},
                    ChainCase{"NoValueKeepsAncestorValue", make<n_extends_silent>, {"base", "silent"}, 1},
                    ChainCase{"DescendantOverrides", make<n_overrides>, {"overrides"}, 3},
                    ChainCase{
                        "OverrideCallsAncestor", make<n_calls_ancestor>, {"before", "base", "after 1"}, 4},
                    ChainCase{"ExtendsAnOverride", make<n_grandchild>, {"overrides", "grandchild"}, 3}),
    [](const testing::TestParamInfo<ChainCase>& i) { return std::string(i.param.name); });

TEST(Events, UnscriptedEventIsSilentAndReturnsNoValue) {
    n_base o;
    // An event without a script is no error: the arguments are ignored and the result is null.
    const Value r = o.triggerEvent("ue_nobody_scripted", {1, "x"});
    EXPECT_TRUE(r.isNull());
    EXPECT_FALSE(o.hasScript("ue_nobody_scripted"));
    EXPECT_TRUE(o.hasScript("UE_GO"));
}

TEST(Events, ArgumentsReachTheScriptAndMissingOnesAreNull) {
    NonVisualObject o;
    NonVisualObject other;
    std::string seen;
    // Only three arguments are passed, so a[7] reads past the end and must answer null. The object
    // is compared by address, which shows that the script gets the very same object.
    o.on("ue_args", [&](Args& a) {
        seen = a.text(0) + "|" + std::to_string(a.toLong(1)) + "|" + (a.object(2) == &other ? "obj" : "?") +
               "|" + (a[7].isNull() ? "null" : "set");
    });
    o.triggerEvent("ue_args", {"车A", 42, &other});
    EXPECT_EQ(seen, "车A|42|obj|null");
}

TEST(Events, PostedEventRunsAfterTheRunningScript) {
    eventLog().clear();
    NonVisualObject o;
    o.on("ue_postopen", [](Args& a) { log("postopen " + a.text(0)); });
    // The post is made in the middle of the script, yet "open continues" is logged first. The
    // posted event waits until drain() runs the queue, and its argument "p" is kept until then.
    o.on("open", [&o](Args&) {
        o.postEvent("ue_postopen", {"p"});
        log("open continues");
    });
    o.triggerEvent("open");
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"open continues"}));
    drain();
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"open continues", "postopen p"}));
}

TEST(Events, PostedEventOfADestroyedObjectIsDropped) {
    eventLog().clear();
    auto o = std::make_unique<NonVisualObject>();
    o->on("ue_late", [](Args&) { log("late"); });
    o->postEvent("ue_late");
    // The object goes while its event is still queued. drain() must skip the entry and not call
    // into the destroyed object.
    o.reset();
    drain();
    EXPECT_TRUE(eventLog().empty());
}

TEST(Events, ThrowingScriptIsReportedThroughTheSystemErrorHook) {
    std::vector<std::string> reports;
    setSystemErrorHook(
        [&](const ErrorObject& e) { reports.push_back(e.object + "." + e.objectEvent + ": " + e.text); });
    NonVisualObject o;
    o.setName("nvo_calc");
    o.on("ue_fail", [](Args&) -> Value { throw std::runtime_error("division by zero"); });
    // A second script for the same event on the same object is chained after the first, so it
    // would log "never" if the exception did not end the chain.
    o.on("ue_fail", [](Args&) { log("never"); });
    eventLog().clear();
    const Value r = o.triggerEvent("ue_fail");
    // The hook refers to the local reports vector, so it is removed before the test ends.
    setSystemErrorHook(nullptr);
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(eventLog().empty()) << "the chain stops at the failing script";
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "nvo_calc.ue_fail: script stopped: division by zero");
    // The global error object keeps the failure after the event has returned.
    EXPECT_EQ(error().number, 1);
}

TEST(Events, FunctionsByNameAreReplacedByDescendants) {
    NonVisualObject o;
    o.defineFunction("wf_luru", [](Args& a) -> Value { return "base " + a.text(0); });
    // Functions do not chain as event scripts do. The second definition, matched in any case,
    // replaces the first, so "base x" is never produced.
    o.defineFunction("WF_LURU", [](Args& a) -> Value { return "form " + a.text(0); });
    EXPECT_EQ(o.callFunction("wf_luru", {"x"}).toString(), "form x");
    EXPECT_TRUE(o.callFunction("wf_missing").isNull());
    EXPECT_FALSE(o.hasFunction("wf_missing"));
}

TEST(NonVisual, ConstructorAndDestructorRunAndReferencesTurnInvalid) {
    eventLog().clear();
    // The scripts are registered inside the C++ constructor, so Create can raise "constructor"
    // only once that has finished.
    struct n_counter : NonVisualObject {
        n_counter() {
            setClassName("n_counter");
            on("constructor", [](Args&) { log("constructor"); });
            on("destructor", [](Args&) { log("destructor"); });
        }
    };
    // Declared outside the block so that it outlives the owner. When c ends, the object is
    // destroyed, the "destructor" script runs, and the reference turns null instead of dangling.
    Ref<n_counter> ref;
    {
        Owned<n_counter> c = Create<n_counter>();
        ref = c.get();
        EXPECT_TRUE(IsValid(ref));
        EXPECT_TRUE(c->isA("nonvisualobject"));
        EXPECT_EQ(c->className(), "n_counter");
    }
    EXPECT_FALSE(IsValid(ref));
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"constructor", "destructor"}));
}

TEST(Registry, SecondNamesAndLibraryOrder) {
    ClassRegistry r;
    EXPECT_TRUE(r.add("uo_gridsort", [] { return std::make_unique<n_base>(); }));
    // The refused entry must not replace the first. The object created below shows this: its class
    // name is n_base, not n_extends.
    EXPECT_FALSE(r.add("UO_GRIDSORT", [] { return std::make_unique<n_extends>(); })) << "first library wins";
    EXPECT_TRUE(r.addAlias("u_vst_dw", "uo_gridsort"));
    EXPECT_FALSE(r.addAlias("uo_gridsort", "n_other")) << "a class name cannot become an alias";
    EXPECT_EQ(r.resolve("U_Vst_Dw"), "uo_gridsort");
    EXPECT_EQ(r.resolve("nothing"), "");
    // Creation by the second name goes through the alias to the registered maker. className()
    // comes from the object itself, so it is neither the alias nor uo_gridsort.
    auto o = r.create("u_vst_dw");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->className(), "n_base");
    EXPECT_EQ(r.create("nothing"), nullptr);
}

TEST(Registry, GlobalsKeepTheirDeclaredType) {
    GlobalStore g;
    g.declare("gs_tishi", Type::String, "提示");
    g.declare("gb_debug", Type::Boolean);
    g.declare("gi_count", Type::Long);
    EXPECT_EQ(g.get("GS_TISHI").toString(), "提示");
    EXPECT_FALSE(g.get("gb_debug").toBool());
    // The string "12" is converted on the way in, so the value read back is a Long 12.
    EXPECT_TRUE(g.set("gi_count", "12"));
    EXPECT_EQ(g.get("gi_count").type(), Type::Long);
    EXPECT_EQ(g.get("gi_count").toInt64(), 12);
    // The initial value 99 is ignored because gi_count already exists; a repeated declaration
    // cannot reset a running value.
    g.declare("gi_count", Type::Long, 99);
    EXPECT_EQ(g.get("gi_count").toInt64(), 12) << "redeclaring keeps the value";
    EXPECT_TRUE(g.get("undeclared").isNull());
}

}  // namespace
}  // namespace vt::test
