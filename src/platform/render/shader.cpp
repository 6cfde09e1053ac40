#include "platform/render/shader.h"

#include <array>

#include "platform/core/debug.h"

namespace orv {

namespace {
struct BuiltinShader {
  const char* name;
  ShaderKind kind;
  int queue;
};

constexpr std::array<BuiltinShader, 5> kBuiltins{{
    {"Standard", ShaderKind::Standard, RenderQueue::Geometry},
    {"Orvane/Car Decal", ShaderKind::CarDecal, RenderQueue::Geometry},
    {"Orvane/Decal Clipping", ShaderKind::DecalClipping, RenderQueue::Transparent},
    {"Unlit/Transparent", ShaderKind::UnlitTransparent, RenderQueue::Transparent},
    {"Unlit/Color", ShaderKind::UnlitColor, RenderQueue::Geometry},
}};

const std::array<std::shared_ptr<Shader>, kBuiltins.size()>& Instances() {
  static const auto instances = [] {
    std::array<std::shared_ptr<Shader>, kBuiltins.size()> all;
    for (size_t i = 0; i < kBuiltins.size(); ++i) {
      all[i] = std::make_shared<Shader>(kBuiltins[i].name, kBuiltins[i].kind, kBuiltins[i].queue);
    }
    return all;
  }();
  return instances;
}
}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  for (const auto& s : Instances()) {
    if (s->name() == name) return s;
  }
  Debug::LogWarning("Shader::Find: no shader named \"" + std::string(name) + "\"");
  return nullptr;
}

std::vector<std::string> Shader::BuiltinNames() {
  std::vector<std::string> names;
  for (const auto& b : kBuiltins) names.emplace_back(b.name);
  return names;
}

}  // namespace orv
