#pragma once
// Triangle geometry in main memory: positions, optional normals, texture
// coordinates and vertex colours, and one index list per submesh. Front faces
// wind clockwise as seen by the viewer. Any Set* call marks the GPU copy stale.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/bounds.h"

namespace orv {

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }

  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  void SetVertices(std::vector<Vector3> v);
  // Copies into the mesh's own array, reusing its storage: for meshes whose
  // vertices move every frame.
  void CopyVertices(const std::vector<Vector3>& v);
  // Optional arrays are either empty or as long as the vertex array.
  void SetNormals(std::vector<Vector3> n);
  void SetUVs(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);

  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetSubMeshCount(int count);
  // Indices into the vertex array, three per triangle.
  void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
  const std::vector<uint32_t>& GetTriangles(int submesh = 0) const;
  size_t indexCount() const;

  // Normals averaged over the triangles sharing each vertex; split vertices
  // give flat shading.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  void Clear();
  // A structural problem (index past the end, array length mismatch), or empty.
  std::string Validate() const;

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<std::vector<uint32_t>> submeshes_;
  Bounds bounds_;
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace orv
