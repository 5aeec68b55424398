#pragma once
// Base of everything a handle can point at, and the handles themselves.
// A handle reads as empty once its target is destroyed, so no reference can dangle.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; outlives the object while handles remain.
struct LifeBlock {
  Object* target;
  uint32_t refs;
};
inline void retain(LifeBlock* b) {
  if (b) ++b->refs;
}
inline void release(LifeBlock* b) {
  if (b && --b->refs == 0) delete b;
}
}  // namespace detail

// Thrown when code reaches through an empty handle; frame dispatch catches it and logs the
// component and callback, so a scene error stops one callback, not the game.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Creation order, unique within the process; callbacks run in this order.
  uint64_t id() const { return id_; }
  // The name of the scene object this is or belongs to.
  virtual const std::string& name() const = 0;

 protected:
  Object();

 private:
  template <class T>
  friend class Handle;
  detail::LifeBlock* life_;
  uint64_t id_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : life_(target ? static_cast<const Object*>(target)->life_ : nullptr) { detail::retain(life_); }
  Handle(T& target) : Handle(&target) {}
  Handle(const Handle& other) : life_(other.life_) { detail::retain(life_); }
  Handle(Handle&& other) noexcept : life_(other.life_) { other.life_ = nullptr; }
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}
  ~Handle() { detail::release(life_); }

  Handle& operator=(const Handle& other) {
    if (life_ != other.life_) {
      detail::retain(other.life_);
      detail::release(life_);
      life_ = other.life_;
    }
    return *this;
  }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      detail::release(life_);
      life_ = other.life_;
      other.life_ = nullptr;
    }
    return *this;
  }
  Handle& operator=(T* target) { return *this = Handle(target); }

  // The target, or nullptr once it has been destroyed or was never set.
  T* get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) throwMissing();
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  [[noreturn]] static void throwMissing() {
    throw MissingReference("a reference that is not set or was destroyed was used");
  }
  detail::LifeBlock* life_ = nullptr;
};

}  // namespace engine
