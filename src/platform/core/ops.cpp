#include "platform/core/ops.h"

#include <map>

#include "platform/core/debug.h"

namespace orv {

namespace {
std::map<std::string, Ops::Fn>& Registry() {
  static std::map<std::string, Ops::Fn> r;
  return r;
}
}  // namespace

void Ops::Register(const std::string& name, Fn fn) { Registry()[name] = std::move(fn); }
bool Ops::Has(const std::string& name) { return Registry().count(name) > 0; }

bool Ops::Call(const std::string& name, const OpArg& arg) {
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    Debug::LogError("unknown operation \"" + name + "\"");
    return false;
  }
  Fn fn = it->second;  // the call may re-register
  fn(arg);
  return true;
}

std::vector<std::string> Ops::names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Registry()) out.push_back(k);
  return out;
}

void Ops::NoInstance(const std::string& name) {
  Debug::LogError("operation \"" + name + "\": no live instance of its type");
}

}  // namespace orv
