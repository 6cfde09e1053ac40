#include "platform/render/material.h"

#include <algorithm>
#include <atomic>

namespace orv {

namespace {
std::atomic<uint64_t> nextMaterialId{1};

template <typename T>
T* FindIn(std::vector<std::pair<std::string, T>>& v, std::string_view key) {
  for (auto& [k, val] : v) {
    if (k == key) return &val;
  }
  return nullptr;
}

template <typename T>
const T* FindIn(const std::vector<std::pair<std::string, T>>& v, std::string_view key) {
  for (const auto& [k, val] : v) {
    if (k == key) return &val;
  }
  return nullptr;
}

template <typename T>
void SetIn(std::vector<std::pair<std::string, T>>& v, std::string_view key, T value) {
  if (T* slot = FindIn(v, key)) {
    *slot = value;
  } else {
    v.emplace_back(std::string(key), value);
  }
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader)
    : shader_(shader ? std::move(shader) : Shader::Find("Standard")), id_(nextMaterialId++) {}

Material::Material(const Material& other)
    : name(other.name),
      doubleSided(other.doubleSided),
      shader_(other.shader_),
      colors_(other.colors_),
      floats_(other.floats_),
      vectors_(other.vectors_),
      textures_(other.textures_),
      renderQueue_(other.renderQueue_),
      id_(nextMaterialId++) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  return std::make_shared<Material>(Shader::Find(shaderName));
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  if (shader) shader_ = std::move(shader);
}

void Material::SetColor(std::string_view prop, Color c) { SetIn(colors_, prop, c); }

Color Material::GetColor(std::string_view prop) const {
  const Color* c = FindIn(colors_, prop);
  return c ? *c : Color::white();
}

void Material::SetFloat(std::string_view prop, float v) { SetIn(floats_, prop, v); }

float Material::GetFloat(std::string_view prop) const {
  const float* f = FindIn(floats_, prop);
  return f ? *f : 0.0f;
}

void Material::SetVector(std::string_view prop, Vector4 v) { SetIn(vectors_, prop, v); }

Vector4 Material::GetVector(std::string_view prop) const {
  const Vector4* v = FindIn(vectors_, prop);
  return v ? *v : Vector4{};
}

Material::TexSlot* Material::FindTex(std::string_view prop) {
  auto it = std::find_if(textures_.begin(), textures_.end(),
                         [&](const TexSlot& s) { return s.name == prop; });
  return it == textures_.end() ? nullptr : &*it;
}

const Material::TexSlot* Material::FindTex(std::string_view prop) const {
  auto it = std::find_if(textures_.begin(), textures_.end(),
                         [&](const TexSlot& s) { return s.name == prop; });
  return it == textures_.end() ? nullptr : &*it;
}

Material::TexSlot& Material::TexFor(std::string_view prop) {
  if (TexSlot* s = FindTex(prop)) return *s;
  textures_.push_back(TexSlot{std::string(prop), nullptr, {1, 1}, {0, 0}});
  return textures_.back();
}

void Material::SetTexture(std::string_view prop, std::shared_ptr<Texture> tex) {
  TexFor(prop).texture = std::move(tex);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view prop) const {
  const TexSlot* s = FindTex(prop);
  return s ? s->texture : nullptr;
}

void Material::SetTextureScale(std::string_view prop, Vector2 scale) { TexFor(prop).scale = scale; }

void Material::SetTextureOffset(std::string_view prop, Vector2 offset) {
  TexFor(prop).offset = offset;
}

Vector2 Material::GetTextureScale(std::string_view prop) const {
  const TexSlot* s = FindTex(prop);
  return s ? s->scale : Vector2{1, 1};
}

Vector2 Material::GetTextureOffset(std::string_view prop) const {
  const TexSlot* s = FindTex(prop);
  return s ? s->offset : Vector2{0, 0};
}

bool Material::HasProperty(std::string_view prop) const {
  return FindIn(colors_, prop) || FindIn(floats_, prop) || FindIn(vectors_, prop) ||
         FindTex(prop) != nullptr;
}

}  // namespace orv
