#pragma once
// Base of everything the scene owns, and the weak handle that refers to it.
//
// The scene owns objects and objects own components; everything else holds a
// Ref<T>, which turns null once its target is destroyed, so "unset or
// destroyed" is a single null check and nothing dangles.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace orv {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A process-unique id, never reused.
  std::uint64_t instanceId() const { return id_; }
  // True between construction and destruction; false once Destroy has run.
  bool alive() const { return static_cast<bool>(life_); }
  // True once Destroy was requested (the object still lives until the end of
  // the frame).
  bool destroyRequested() const { return destroyRequested_; }

  // Weak token shared with the Refs to this object.
  std::weak_ptr<const void> lifeToken() const { return life_; }

 protected:
  // Ends the object's life for its Refs; called before the destructor runs
  // the object's teardown so callbacks during teardown see it as gone.
  void Expire() { life_.reset(); }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Component;
  std::shared_ptr<const void> life_;
  std::uint64_t id_;
  bool destroyRequested_ = false;
};

// A weak handle to an Object-derived T. Converts to bool, compares with
// nullptr, and dereferences to T while the target lives.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }  // NOLINT: implicit by design, like a pointer
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {  // NOLINT
    Reset(o.get());
  }

  void Reset(T* p = nullptr) {
    ptr_ = p;
    token_ = p ? static_cast<const Object*>(p)->lifeToken() : std::weak_ptr<const void>();
  }
  T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  // Hidden friends, so comparisons with raw pointers are not ambiguous with
  // the conversion to T*.
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, const T*>>>
  friend bool operator==(const Ref& a, U* b) {
    return a.get() == b;
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace orv
