#include "platform/render/text_mesh_3d.h"

#include <map>

#include "platform/render/text_layout.h"

namespace orv {

void TextMesh3D::Build(Font& font) {
  std::string key = text + '\x1f' + std::to_string(fontSize) + '\x1f' +
                    std::to_string(characterSize) + '\x1f' +
                    std::to_string(static_cast<int>(anchor)) + '\x1f' + std::to_string(bold) +
                    '\x1f' + std::to_string(lineSpacing);
  if (mesh_ && key == builtKey_) {
    for (auto& m : materials_) m->SetColor(color);
    return;
  }
  builtKey_ = key;
  TextStyle style;
  style.fontSize = std::max(1, fontSize);
  style.bold = bold;
  style.alignment = anchor;
  style.wrap = false;
  style.lineSpacing = lineSpacing;
  TextLayoutResult layout = TextLayout::Layout(font, text, Rect(), style);
  float k = characterSize / style.fontSize;
  size_ = layout.size * k;

  std::vector<Vector3> verts;
  std::vector<Vector2> uvs;
  std::map<int, std::vector<uint32_t>> byPage;
  for (const GlyphQuad& q : layout.quads) {
    auto base = static_cast<uint32_t>(verts.size());
    const Rect& r = q.rect;
    verts.insert(verts.end(),
                 {Vector3(r.xMin() * k, r.yMin() * k, 0), Vector3(r.xMin() * k, r.yMax() * k, 0),
                  Vector3(r.xMax() * k, r.yMax() * k, 0), Vector3(r.xMax() * k, r.yMin() * k, 0)});
    uvs.insert(uvs.end(), {Vector2(q.uv.xMin(), q.uv.yMin()), Vector2(q.uv.xMin(), q.uv.yMax()),
                           Vector2(q.uv.xMax(), q.uv.yMax()), Vector2(q.uv.xMax(), q.uv.yMin())});
    // Clockwise seen from -Z: up the left edge, then across.
    byPage[q.page].insert(byPage[q.page].end(),
                          {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (!mesh_) mesh_ = Mesh::Create();
  mesh_->Clear();
  mesh_->name = "Text " + text;
  std::vector<Vector3> normals(verts.size(), Vector3::back());
  mesh_->SetVertices(std::move(verts));
  mesh_->SetNormals(std::move(normals));
  mesh_->SetUVs(std::move(uvs));
  materials_.clear();
  int sub = 0;
  mesh_->SetSubMeshCount(std::max<int>(1, static_cast<int>(byPage.size())));
  for (auto& [page, tris] : byPage) {
    mesh_->SetTriangles(std::move(tris), sub++);
    auto mat = Material::Create("Unlit/Transparent");
    mat->name = "Text";
    mat->SetMainTexture(font.pages()[static_cast<size_t>(page)]);
    mat->SetColor(color);
    mat->doubleSided = true;
    materials_.push_back(mat);
  }
}

void TextMesh3D::Submit(DrawList& list, const Matrix4x4& localToWorld, int layer) const {
  if (!mesh_) return;
  for (size_t i = 0; i < materials_.size(); ++i) {
    list.DrawMesh(mesh_, materials_[i], localToWorld, layer, static_cast<int>(i));
  }
}

}  // namespace orv
