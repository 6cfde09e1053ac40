#include "platform/render/mesh_combine.h"

#include <algorithm>
#include <cstdint>

namespace orv {

std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& pieces) {
  int targets = 0;
  bool uv = true, colors = true, any = false;
  for (const CombineInstance& p : pieces) {
    if (!p.mesh || p.mesh->vertices().empty()) continue;
    any = true;
    targets = std::max(targets, p.targetSubMesh + 1);
    uv = uv && !p.mesh->uv().empty();
    colors = colors && !p.mesh->colors().empty();
  }
  if (!any) return nullptr;

  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uvs;
  std::vector<Color> cols;
  std::vector<std::vector<uint32_t>> indices(static_cast<size_t>(targets));
  for (const CombineInstance& p : pieces) {
    if (!p.mesh || p.mesh->vertices().empty() || p.targetSubMesh < 0) continue;
    const Mesh& src = *p.mesh;
    const auto base = static_cast<uint32_t>(vertices.size());
    const Matrix4x4 normalMatrix = p.transform.inverse().transpose();
    for (const Vector3& v : src.vertices()) vertices.push_back(p.transform.MultiplyPoint3x4(v));
    if (src.normals().size() == src.vertices().size()) {
      for (const Vector3& n : src.normals())
        normals.push_back(normalMatrix.MultiplyVector(n).normalized());
    } else {
      normals.resize(vertices.size(), Vector3::up());
    }
    if (uv) uvs.insert(uvs.end(), src.uv().begin(), src.uv().end());
    if (colors) cols.insert(cols.end(), src.colors().begin(), src.colors().end());
    auto& out = indices[static_cast<size_t>(p.targetSubMesh)];
    const int first = p.subMeshIndex < 0 ? 0 : p.subMeshIndex;
    const int last = p.subMeshIndex < 0 ? src.subMeshCount() - 1 : p.subMeshIndex;
    // A negative determinant mirrors the piece: swap two corners so its
    // faces keep their winding.
    const float det = Vector3::Dot(Vector3::Cross(p.transform.MultiplyVector({1, 0, 0}),
                                                  p.transform.MultiplyVector({0, 1, 0})),
                                   p.transform.MultiplyVector({0, 0, 1}));
    for (int s = first; s <= last && s < src.subMeshCount(); ++s) {
      const auto& tris = src.GetTriangles(s);
      for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        out.push_back(base + tris[i]);
        out.push_back(base + (det < 0 ? tris[i + 2] : tris[i + 1]));
        out.push_back(base + (det < 0 ? tris[i + 1] : tris[i + 2]));
      }
    }
  }

  auto mesh = Mesh::Create();
  mesh->name = "Combined";
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  if (uv) mesh->SetUVs(std::move(uvs));
  if (colors) mesh->SetColors(std::move(cols));
  mesh->SetSubMeshCount(targets);
  for (int s = 0; s < targets; ++s)
    mesh->SetTriangles(std::move(indices[static_cast<size_t>(s)]), s);
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace orv
