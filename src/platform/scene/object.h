// Weak handles to scene objects and components.
//
// Every object and component owns a small shared cell. A Ref<T> keeps the cell,
// not the object, so once the object is destroyed (by destroy() or by its scene
// unloading) every Ref to it reads as absent.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace kv {

class Object;

struct ObjectCell {
    Object* target = nullptr;  // null once the object is gone
};

class Object {
  public:
    Object() : cell_(std::make_shared<ObjectCell>(ObjectCell{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { cell_->target = nullptr; }

    const std::shared_ptr<ObjectCell>& cell() const { return cell_; }
    // A readable description for logs and errors ("Canvas/PausePanel", "Motor/Body:RigidBody").
    virtual std::string describe() const = 0;

  private:
    std::shared_ptr<ObjectCell> cell_;
};

// Thrown when a behaviour uses a reference whose object is absent. The engine
// catches it around each entry point: the rest of that entry point is skipped,
// it is logged once, and the game goes on.
class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) cell_ = static_cast<const Object*>(object)->cell();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (cell_ && cell_->target) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    // Use of an absent reference aborts the current entry point.
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    T& require() const {
        if (T* p = get()) return *p;
        throw MissingReference(cell_ ? "reference to a destroyed object" : "reference not set");
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::shared_ptr<ObjectCell> cell_;
    T* ptr_ = nullptr;
};

}  // namespace kv
