// Events by name, the script-call stack behind callAncestor() and the error object, and non-visual object
// destruction.
#include "window/object.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "sql/kept_outcome.h"
#include "sql/transaction.h"

namespace vt {

namespace {

// A script stopped by a system error: what it began on the shared transaction is rolled back before the
// error is reported, so that no later commit of any window stores half of it, and the error window, which
// waits for a person, never stands while this desk holds a lock another desk may be waiting for (a series
// locked before the number is read, rows read for update).
void scriptStopped(std::string text) {
    Transaction& tx = sqlca();
    if (tx.connected() && tx.inUnitOfWork() &&
        (tx.holdsUncommittedWork() || tx.holdsWritesOrLocks() || tx.unitOfWorkFailed() ||
         tx.openTransactions() > 0)) {
        // The report shows the last statement's outcome, not the rollback's.
        const KeptOutcome kept(tx);
        tx.rollback();
    }
    error().signal(1, std::move(text));
}

// One running script: which object and event, and where in its chain, so callAncestor() knows what the
// ancestor of the running script is and the error object knows where an error happened.
struct Frame {
    Object* object;
    const std::string* event;
    const void* chain;
    size_t index;
};

std::vector<Frame>& frames() {
    static std::vector<Frame> stack;
    return stack;
}

std::function<void(const ErrorObject&)>& systemErrorHook() {
    static std::function<void(const ErrorObject&)> hook;
    return hook;
}

}  // namespace

std::string lowerName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

const Value& Args::operator[](size_t i) const {
    static const Value kNull;
    return i < items_.size() ? items_[i].value() : kNull;
}

Object::Object(std::string className) {
    classes_.push_back(lowerName(className));
}

Object::~Object() = default;

void Object::setClassName(std::string_view name) {
    classes_.push_back(lowerName(name));
}

bool Object::isA(std::string_view name) const {
    const std::string key = lowerName(name);
    for (const auto& c : classes_) {
        if (c == key) return true;
    }
    return false;
}

void Object::on(std::string_view event, Script script, ScriptMode mode) {
    events_[lowerName(event)].push_back(Entry{std::move(script), mode == ScriptMode::Override});
}

bool Object::hasScript(std::string_view event) const {
    auto it = events_.find(lowerName(event));
    return it != events_.end() && !it->second.empty();
}

// Runs chain[start, end) where start is the last override before `end`. Each script sees what the
// scripts before it returned as ancestorReturnValue. A script that throws ends the chain and is reported
// as a system error; the object may be destroyed by a script (closing its own window is deferred, but a
// non-visual object can be), so the alive token is checked before every step.
Value Object::runChain(const std::string& key, const std::vector<Entry>& chain, size_t end, Args& args) {
    size_t start = 0;
    for (size_t i = end; i > 0; --i) {
        if (chain[i - 1].overrides) {
            start = i - 1;
            break;
        }
    }
    std::weak_ptr<char> alive = alive_;
    Value result;
    for (size_t i = start; i < end; ++i) {
        if (alive.expired()) break;
        args.ancestorReturnValue = result;
        frames().push_back(Frame{this, &key, &chain, i});
        try {
            Value r = chain[i].script(args);
            if (!r.isNull() || r.type() != Type::Any) result = std::move(r);
        } catch (const std::exception& e) {
            scriptStopped(std::string("script stopped: ") + e.what());
            frames().pop_back();
            return result;
        } catch (...) {
            scriptStopped("script stopped");
            frames().pop_back();
            return result;
        }
        frames().pop_back();
    }
    return result;
}

Value Object::triggerEvent(std::string_view event, Args args) {
    const std::string key = lowerName(event);
    auto it = events_.find(key);
    if (it == events_.end() || it->second.empty()) return {};
    // A copy, so that a script registering scripts on this object cannot invalidate the running chain.
    const std::vector<Entry> chain = it->second;
    return runChain(key, chain, chain.size(), args);
}

bool Object::postEvent(std::string_view event, Args args) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    std::weak_ptr<char> alive = alive_;
    QMetaObject::invokeMethod(
        app,
        [this, alive, name = std::string(event), args = std::move(args)]() mutable {
            if (!alive.expired()) triggerEvent(name, std::move(args));
        },
        Qt::QueuedConnection);
    return true;
}

Value Object::callAncestor(Args& args) {
    for (auto f = frames().rbegin(); f != frames().rend(); ++f) {
        if (f->object != this) continue;
        const auto& chain = *static_cast<const std::vector<Entry>*>(f->chain);
        const std::string key = *f->event;
        Value saved = args.ancestorReturnValue;
        Value r = runChain(key, chain, f->index, args);
        args.ancestorReturnValue = saved;
        return r;
    }
    return {};
}

void Object::defineFunction(std::string_view name, Script fn) {
    functions_[lowerName(name)] = std::move(fn);
}

bool Object::hasFunction(std::string_view name) const {
    return functions_.count(lowerName(name)) != 0;
}

Value Object::callFunction(std::string_view name, Args args) {
    auto it = functions_.find(lowerName(name));
    if (it == functions_.end()) return {};
    Script fn = it->second;
    const std::string key = lowerName(name);
    frames().push_back(Frame{this, &key, nullptr, 0});
    Value r;
    try {
        r = fn(args);
    } catch (const std::exception& e) {
        scriptStopped(std::string("function stopped: ") + e.what());
        frames().pop_back();
        return {};
    }
    frames().pop_back();
    return r;
}

void ObjectDestroyer::operator()(Object* o) const {
    if (!o) return;
    o->triggerEvent("destructor");
    delete o;
}

// ---------------------------------------------------------------------------------------------------------

ErrorObject& error() {
    static ErrorObject e;
    return e;
}

void setSystemErrorHook(std::function<void(const ErrorObject&)> hook) {
    systemErrorHook() = std::move(hook);
}

void ErrorObject::populate(int n, std::string t) {
    number = n;
    text = std::move(t);
    object.clear();
    objectEvent.clear();
    windowMenu.clear();
    line = 0;
    if (frames().empty()) return;
    const Frame& f = frames().back();
    object = f.object->name().empty() ? f.object->className() : f.object->name();
    objectEvent = *f.event;
    // The window or menu is the outermost object of the running script's parent chain.
    const Object* top = f.object;
    while (top->parentObject()) top = top->parentObject();
    windowMenu = top->className();
}

void ErrorObject::signal(int n, std::string t) {
    populate(n, std::move(t));
    if (systemErrorHook()) {
        systemErrorHook()(*this);
    } else {
        std::fprintf(stderr, "system error %d in %s.%s: %s\n", number, object.c_str(), objectEvent.c_str(),
                     text.c_str());
    }
}

}  // namespace vt
