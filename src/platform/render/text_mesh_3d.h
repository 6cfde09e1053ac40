#pragma once
// Text as a mesh in 3D (number plates, shop-window text, name tags): glyph
// quads in the local XY plane, readable from a camera looking along +Z, drawn
// alpha-blended with the font's atlas pages.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/font.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/text_style.h"

namespace orv {

class TextMesh3D {
 public:
  std::string text;
  int fontSize = 64;                             // raster pixels per em
  float characterSize = 1.0f;                    // world units per em
  TextAnchor anchor = TextAnchor::MiddleCenter;  // where the local origin sits on the text
  Color color = Color::white();
  bool bold = false;
  float lineSpacing = 1.0f;

  // Rebuilds the mesh when anything above changed since the last call.
  void Build(Font& font);
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  // One material per submesh (per atlas page the text uses).
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  // The text's size in local units after Build.
  Vector2 size() const { return size_; }
  void Submit(DrawList& list, const Matrix4x4& localToWorld, int layer = 0) const;

 private:
  std::string builtKey_;
  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  Vector2 size_;
};

}  // namespace orv
