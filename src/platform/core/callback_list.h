#pragma once
// Static multicast callback lists whose entries are (target, method) pairs.
//
// Add appends; Remove takes out the LAST entry equal to (target, method), so a
// handler added twice runs twice until removed twice; Raise calls a snapshot
// of the list in order, so handlers may add or remove entries while it runs;
// entries whose target has been destroyed are skipped, and dropped at the
// next Add, so lists that outlive scenes do not grow with every visit.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace orv {

template <class... Args>
class CallbackList {
 public:
  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    Entry e;
    e.target = static_cast<const void*>(target);
    e.token = static_cast<const Object*>(target)->lifeToken();
    e.hasToken = true;
    e.key = KeyOf(method);
    e.fn = [target, method](Args... a) { (target->*method)(a...); };
    DropExpired();
    entries_.push_back(std::move(e));
  }
  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) {
    RemoveLast(static_cast<const void*>(target), KeyOf(method));
  }
  // Free functions and static methods.
  void Add(void (*fn)(Args...)) {
    Entry e;
    e.key = KeyOf(fn);
    e.fn = fn;
    DropExpired();
    entries_.push_back(std::move(e));
  }
  void Remove(void (*fn)(Args...)) { RemoveLast(nullptr, KeyOf(fn)); }

  void Raise(Args... args) const {
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.hasToken && e.token.expired()) continue;
      e.fn(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }
  int count() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Entry {
    const void* target = nullptr;
    std::weak_ptr<const void> token;
    bool hasToken = false;
    Key key{};
    std::function<void(Args...)> fn;
  };
  template <class M>
  static Key KeyOf(M m) {
    static_assert(sizeof(M) <= sizeof(Key), "method pointer too large for a key");
    Key k{};
    std::memcpy(k.data(), &m, sizeof(M));
    return k;
  }
  void DropExpired() {
    std::erase_if(entries_, [](const Entry& e) { return e.hasToken && e.token.expired(); });
  }
  void RemoveLast(const void* target, const Key& key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->target == target && it->key == key) {
        entries_.erase(std::next(it).base());
        return;
      }
  }
  std::vector<Entry> entries_;
};

}  // namespace orv
