#pragma once
// A built-in shader, found by name. The GPU programs live in the renderer;
// this is the handle materials hold.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The shading programs the renderer knows.
enum class ShaderKind {
  Standard,          // "Standard": lit, optional _MainTex and vertex colours, fog
  CarDecal,       // "Orvane/Car Decal": _Color with _DecalTex (premultiplied) laid over, lit
  DecalClipping,  // "Orvane/Decal Clipping": _MainTex * _Color, only inside _Rect
                  // (left, top, width, height in the camera's view plane, y up)
  UnlitTransparent,  // "Unlit/Transparent": _MainTex * _Color, alpha-blended
  UnlitColor,        // "Unlit/Color": _Color only
};

namespace RenderQueue {
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
// Queues from here on are blended and drawn back to front.
inline constexpr int TransparentFrom = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Shader {
 public:
  // The shared shader of that name, or null with a warning for an unknown name.
  static std::shared_ptr<Shader> Find(std::string_view name);
  static std::vector<std::string> BuiltinNames();

  const std::string& name() const { return name_; }
  ShaderKind kind() const { return kind_; }
  int renderQueue() const { return renderQueue_; }
  bool lit() const { return kind_ == ShaderKind::Standard || kind_ == ShaderKind::CarDecal; }

  Shader(std::string name, ShaderKind kind, int renderQueue)
      : name_(std::move(name)), kind_(kind), renderQueue_(renderQueue) {}

 private:
  std::string name_;
  ShaderKind kind_;
  int renderQueue_;
};

}  // namespace orv
