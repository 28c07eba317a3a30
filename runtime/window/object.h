// The base of every window, control, menu and non-visual object: a class name, an object name, a parent,
// and events called by name.
//
// A class registers its event scripts in its constructor with on("clicked", ...). A descendant that
// registers a script for the same event extends the ancestor's (the ancestor's runs first) unless it
// declares ScriptMode::Override; a script may run the ancestor's chain explicitly with callAncestor().
// triggerEvent() runs the chain at once and returns its value ("no value", a null Value, when nothing is
// scripted); postEvent() queues it behind the running script on Qt's event loop. Event names match without
// regard to case. A script that throws is stopped and reported through the error object and the
// application's system-error hook; no exception leaves triggerEvent().
//
// Also here: Ref<T>, a weak reference that turns null when its object is destroyed (IsValid), non-visual
// objects with constructor/destructor events, and the runtime error object.
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "value/value.h"

namespace vt {

class Object;

// One argument of an event: a script value or an object (a control, a data window, a structure holder).
class Arg {
  public:
    Arg() = default;
    template <class T>
    requires std::is_convertible_v<T, const Object*> Arg(T object)
        : object_(const_cast<Object*>(static_cast<const Object*>(object))) {}  // NOLINT
    template <class T>
    requires(!std::is_convertible_v<T, const Object*> && std::is_constructible_v<Value, T>) Arg(T&& v)
        : value_(std::forward<T>(v)) {}  // NOLINT(google-explicit-constructor)

    const Value& value() const { return value_; }
    Object* object() const { return object_; }

  private:
    Value value_;
    Object* object_ = nullptr;
};

// The arguments of one event call. Missing arguments read as null values (a script declared with two
// arguments and triggered with none sees nulls, as the script language does).
class Args {
  public:
    Args() = default;
    Args(std::initializer_list<Arg> items) : items_(items) {}

    size_t size() const { return items_.size(); }
    const Value& operator[](size_t i) const;
    Object* object(size_t i) const { return i < items_.size() ? items_[i].object() : nullptr; }
    long long toLong(size_t i) const { return (*this)[i].toInt64(); }
    double toDouble(size_t i) const { return (*this)[i].toDouble(); }
    std::string text(size_t i) const { return (*this)[i].toString(); }

    // While an extending script runs: what the ancestor's scripts returned (null when they returned none).
    Value ancestorReturnValue;

  private:
    std::vector<Arg> items_;
};

using Script = std::function<Value(Args&)>;

enum class ScriptMode {
    Extend,    // run after the ancestor's scripts for the event
    Override,  // replace the ancestor's scripts (they still run through callAncestor())
};

class Object {
  public:
    explicit Object(std::string className = "object");
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The most derived class name, lower case as the runtime compares it ("w_main", "commandbutton").
    const std::string& className() const { return classes_.back(); }
    // True when `name` is this class or one of its ancestors (case-insensitive).
    bool isA(std::string_view name) const;
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Object* parentObject() const { return parent_; }
    void setParentObject(Object* parent) { parent_ = parent; }

    // Registers a script for an event. Scripts that return nothing are allowed.
    void on(std::string_view event, Script script, ScriptMode mode = ScriptMode::Extend);
    template <class F>
    requires std::is_void_v<std::invoke_result_t<F, Args&>>
    void on(std::string_view event, F script, ScriptMode mode = ScriptMode::Extend) {
        on(event, Script([s = std::move(script)](Args& a) -> Value {
               s(a);
               return {};
           }),
           mode);
    }
    // True when some script is registered for the event.
    bool hasScript(std::string_view event) const;

    // Runs the event's scripts at once and returns the value of the last script that returned one.
    Value triggerEvent(std::string_view event, Args args = {});
    // Queues the event behind the running script; it is dropped if this object is destroyed first.
    // Returns false when no Qt application exists to queue it on.
    bool postEvent(std::string_view event, Args args = {});
    // From inside a script of this object: runs the ancestor scripts of the event now running.
    Value callAncestor(Args& args);

    // User functions called by name (the script's dynamic call: Parent.wf_luru()). A descendant's
    // definition replaces the ancestor's. Calling an undefined function returns null and reports
    // nothing; use hasFunction() where the caller must know.
    void defineFunction(std::string_view name, Script fn);
    bool hasFunction(std::string_view name) const;
    Value callFunction(std::string_view name, Args args = {});

    // The token behind Ref<T>: expires with the object.
    std::weak_ptr<char> aliveToken() const { return alive_; }

  protected:
    // Called first in the constructor of every class: appends `name` to the class chain.
    void setClassName(std::string_view name);

  private:
    struct Entry {
        Script script;
        bool overrides = false;
    };
    Value runChain(const std::string& key, const std::vector<Entry>& chain, size_t end, Args& args);

    std::vector<std::string> classes_;
    std::string name_;
    Object* parent_ = nullptr;
    std::unordered_map<std::string, std::vector<Entry>> events_;
    std::unordered_map<std::string, Script> functions_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// A weak reference to an object: get() is null once the object is gone. The script language's IsValid()
// on a variable that held a closed window or a destroyed object.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* object)  // NOLINT(google-explicit-constructor)
        : object_(object), alive_(object ? object->aliveToken() : std::weak_ptr<char>()) {}
    T* get() const { return alive_.expired() ? nullptr : object_; }
    bool isValid() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    // Reads as the object's pointer at the moment it is read (null once the object is gone).
    operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)
    // The object as a class of its own, or null when it is gone or of another class.
    template <class U>
    U* as() const {
        return dynamic_cast<U*>(get());
    }

  private:
    T* object_ = nullptr;
    std::weak_ptr<char> alive_;
};

template <class T>
bool IsValid(const Ref<T>& r) {
    return r.isValid();
}

// ---------------------------------------------------------------------------------------------------------
// Non-visual objects: created by Create<T>(), which raises "constructor" once the object is complete (so
// every level's scripts are registered); destroyed through the Owned handle, which raises "destructor"
// before deleting.
class NonVisualObject : public Object {
  public:
    NonVisualObject() : Object("nonvisualobject") {}
};

struct ObjectDestroyer {
    void operator()(Object* o) const;
};
template <class T>
using Owned = std::unique_ptr<T, ObjectDestroyer>;

template <class T, class... A>
Owned<T> Create(A&&... args) {
    Owned<T> object(new T(std::forward<A>(args)...));
    object->triggerEvent("constructor");
    return object;
}

// ---------------------------------------------------------------------------------------------------------
// The runtime error object. populate() fills number and text plus the object, event and window/menu of
// the script now running; signal() populates and then calls the application's system-error hook (or, when
// the application set none, writes the error to standard error). A script stopped by a system error (an
// exception leaving an event script) first rolls back the open unit of work of sqlca(), so that no later
// COMMIT of any window stores half of what the script began; the report keeps the failed statement's
// outcome.
struct ErrorObject {
    int number = 0;
    std::string text;
    std::string windowMenu;
    std::string object;
    std::string objectEvent;
    int line = 0;

    void populate(int number, std::string text);
    void signal(int number, std::string text);
};

ErrorObject& error();
void setSystemErrorHook(std::function<void(const ErrorObject&)> hook);

// Lower-case ASCII copy of a name, the key the runtime matches names with.
std::string lowerName(std::string_view name);

}  // namespace vt
