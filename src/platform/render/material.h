#pragma once
// A shader plus the property values it draws with. Property names are the
// shader's ("_Color", "_MainTex", "_DecalTex", "_Metallic", "_Glossiness",
// "_Rect"); unknown names are stored and ignored by shaders that do not use them.
// Materials are shared between renderers through std::shared_ptr; copy one
// (Material(const Material&)) to change it for a single object.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace orv {

class Material {
 public:
  // A null shader falls back to "Standard".
  explicit Material(std::shared_ptr<Shader> shader);
  Material(const Material& other);
  Material& operator=(const Material&) = delete;
  static std::shared_ptr<Material> Create(std::string_view shaderName);

  std::string name;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader);

  void SetColor(std::string_view prop, Color c);
  // Unset colours read as white.
  Color GetColor(std::string_view prop) const;
  void SetFloat(std::string_view prop, float v);
  float GetFloat(std::string_view prop) const;  // unset: 0
  void SetVector(std::string_view prop, Vector4 v);
  Vector4 GetVector(std::string_view prop) const;  // unset: zero
  void SetTexture(std::string_view prop, std::shared_ptr<Texture> tex);
  std::shared_ptr<Texture> GetTexture(std::string_view prop) const;
  void SetTextureScale(std::string_view prop, Vector2 scale);
  void SetTextureOffset(std::string_view prop, Vector2 offset);
  Vector2 GetTextureScale(std::string_view prop) const;   // unset: (1, 1)
  Vector2 GetTextureOffset(std::string_view prop) const;  // unset: (0, 0)
  bool HasProperty(std::string_view prop) const;

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

  // The shader's queue unless set; queues from RenderQueue::TransparentFrom
  // are alpha-blended without depth writes and drawn back to front.
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  bool transparent() const { return renderQueue() >= RenderQueue::TransparentFrom; }
  // Draw both faces (name tags, thin panels).
  bool doubleSided = false;

  // Stable for this material object; the renderer groups draws by it.
  uint64_t id() const { return id_; }

 private:
  struct TexSlot {
    std::string name;
    std::shared_ptr<Texture> texture;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
  };
  TexSlot* FindTex(std::string_view prop);
  const TexSlot* FindTex(std::string_view prop) const;
  TexSlot& TexFor(std::string_view prop);

  std::shared_ptr<Shader> shader_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Vector4>> vectors_;
  std::vector<TexSlot> textures_;
  int renderQueue_ = -1;
  uint64_t id_;
};

}  // namespace orv
