#pragma once
// A listener list for control events (button clicks, value changes). Besides
// code listeners it can hold named operations, so scene data binds buttons to
// operations such as "Menu.SelectMode" with an argument.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ops.h"

namespace orv {

template <class... Args>
class UIEvent {
 public:
  int AddListener(std::function<void(Args...)> fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.id == id; });
  }
  // Binds a named operation; `arg` is passed when set, else nothing.
  void AddOperation(std::string name, OpArg arg = {}) {
    ops_.push_back({std::move(name), std::move(arg)});
  }
  void RemoveAllListeners() {
    listeners_.clear();
    ops_.clear();
  }
  int listenerCount() const { return static_cast<int>(listeners_.size() + ops_.size()); }
  const std::vector<std::pair<std::string, OpArg>>& operations() const { return ops_; }
  void Invoke(Args... args) {
    auto ls = listeners_;  // listeners may change the list
    auto ops = ops_;
    for (auto& l : ls) l.fn(args...);
    for (auto& [name, arg] : ops) Ops::Call(name, arg);
  }

 private:
  struct L {
    int id;
    std::function<void(Args...)> fn;
  };
  std::vector<L> listeners_;
  std::vector<std::pair<std::string, OpArg>> ops_;
  int nextId_ = 1;
};

}  // namespace orv
