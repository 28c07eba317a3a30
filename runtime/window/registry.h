// Classes and structures found by name at run time, the global variables of the program, and the message
// object that carries parameters into and results out of windows.
//
// Each deliverable's registration function tells the registry its classes (a factory per class name) and
// the second names that resolve to one of them. When two libraries register the same name, the first
// registration wins: the host registers the deliverables in its library order.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "value/value.h"
#include "window/object.h"

namespace vt {

using Factory = std::function<std::unique_ptr<Object>()>;

class ClassRegistry {
  public:
    // Registers a class; false (and nothing changes) when the name is already taken.
    bool add(std::string_view name, Factory factory);
    // Makes `alias` a second name of `target`; false when the alias is already a class or an alias.
    bool addAlias(std::string_view alias, std::string_view target);
    // The class a name stands for (lower case), following a second name; "" when unknown.
    std::string resolve(std::string_view name) const;
    bool contains(std::string_view name) const { return !resolve(name).empty(); }
    // A new object of the class, or null for an unknown name.
    std::unique_ptr<Object> create(std::string_view name) const;
    // Every class name and second name (lower case), in no particular order.
    std::vector<std::string> names() const;
    // Forgets every registration (tests only).
    void clear();

  private:
    std::unordered_map<std::string, Factory> factories_;
    std::unordered_map<std::string, std::string> aliases_;
};

ClassRegistry& classes();

template <class T>
bool registerClass(std::string_view name) {
    return classes().add(name, [] { return std::make_unique<T>(); });
}

// ---------------------------------------------------------------------------------------------------------
// Structures found by name: plain value records that another library declares variables of by name. A
// structure made by name holds every field at its initial value (empty texts, zeros, false), in a
// std::any of the structure's own type.
class StructureRegistry {
  public:
    using Maker = std::function<std::any()>;
    // Registers a structure; false (and nothing changes) when the name is already taken.
    bool add(std::string_view name, Maker maker);
    bool contains(std::string_view name) const;
    // A new value of the structure, or an empty any for an unknown name.
    std::any create(std::string_view name) const;
    // Every structure name (lower case), in no particular order.
    std::vector<std::string> names() const;
    // Forgets every registration (tests only).
    void clear();

  private:
    std::unordered_map<std::string, Maker> makers_;
};

StructureRegistry& structures();

template <class S>
bool registerStructure(std::string_view name) {
    return structures().add(name, [] { return std::any(S{}); });
}

// ---------------------------------------------------------------------------------------------------------
// Global variables by name. A declared variable keeps its type: set() converts as assignment does.
class GlobalStore {
  public:
    // Declares a variable with the type's initial value or the given one; redeclaring keeps the value.
    void declare(std::string_view name, Type type, const Value& initial = {});
    bool has(std::string_view name) const;
    // The value; a null Value for an undeclared name.
    Value get(std::string_view name) const;
    // Assigns; an undeclared name is declared with the value's type. False when the conversion fails.
    bool set(std::string_view name, const Value& v);
    void clear();

  private:
    std::unordered_map<std::string, Value> values_;
};

GlobalStore& globals();

// ---------------------------------------------------------------------------------------------------------
// PowerObjectParm: an object passed by reference (a data window, a transaction), which turns null when
// the object is destroyed, or a structure passed by value (copied with the message).
class ObjectParm {
  public:
    ObjectParm() = default;
    void set(Object* object) {
        object_ = object;
        structure_.reset();
    }
    template <class S>
    void setStructure(S s) {
        object_ = nullptr;
        structure_ = std::move(s);
    }
    void clear() {
        object_ = nullptr;
        structure_.reset();
    }
    bool isNull() const { return !object_.isValid() && !structure_.has_value(); }
    Object* object() const { return object_.get(); }
    // The object as T (null when it is none or not a T), or the structure when T is its type.
    template <class T>
    T* as() const {
        if constexpr (std::is_base_of_v<Object, T>) {
            return dynamic_cast<T*>(object_.get());
        } else {
            return const_cast<T*>(std::any_cast<T>(&structure_));
        }
    }

  private:
    Ref<Object> object_;
    std::any structure_;
};

struct MessageObject {
    std::string stringParm;
    double doubleParm = 0;
    ObjectParm powerObjectParm;
    long long wordParm = 0;
    long long longParm = 0;

    void clear() { *this = MessageObject(); }
};

// The program's one message object.
MessageObject& message();

}  // namespace vt
