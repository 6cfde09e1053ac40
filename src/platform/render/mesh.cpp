#include "platform/render/mesh.h"

#include <atomic>
#include <cassert>

namespace orv {

namespace {
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh() : submeshes_(1), id_(nextMeshId++) {}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  ++version_;
}

void Mesh::CopyVertices(const std::vector<Vector3>& v) {
  vertices_.assign(v.begin(), v.end());
  RecalculateBounds();
  ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  ++version_;
}

void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  ++version_;
}

void Mesh::SetSubMeshCount(int count) {
  assert(count >= 1 && "a mesh has at least one submesh");
  submeshes_.resize(static_cast<size_t>(count));
  ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
  assert(submesh >= 0 && "submesh index must not be negative");
  if (submesh >= subMeshCount()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
  submeshes_[static_cast<size_t>(submesh)] = std::move(indices);
  ++version_;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
  assert(submesh >= 0 && submesh < subMeshCount() && "submesh index out of range");
  return submeshes_[static_cast<size_t>(submesh)];
}

size_t Mesh::indexCount() const {
  size_t n = 0;
  for (const auto& s : submeshes_) n += s.size();
  return n;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (const auto& tris : submeshes_) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
      if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
      // Area-weighted: the cross product's length is twice the triangle's area.
      Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      n[a] += face;
      n[b] += face;
      n[c] += face;
    }
  }
  for (auto& v : n) v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3::up();
  normals_ = std::move(n);
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  submeshes_.assign(1, {});
  bounds_ = Bounds();
  ++version_;
}

std::string Mesh::Validate() const {
  size_t n = vertices_.size();
  if (!normals_.empty() && normals_.size() != n) return "normals and vertices differ in length";
  if (!uv_.empty() && uv_.size() != n) return "uv and vertices differ in length";
  if (!colors_.empty() && colors_.size() != n) return "colors and vertices differ in length";
  for (size_t s = 0; s < submeshes_.size(); ++s) {
    if (submeshes_[s].size() % 3 != 0) {
      return "submesh " + std::to_string(s) + " index count is not a multiple of 3";
    }
    for (uint32_t i : submeshes_[s]) {
      if (i >= n)
        return "submesh " + std::to_string(s) + " has index " + std::to_string(i) + " past " +
               std::to_string(n) + " vertices";
    }
  }
  return {};
}

}  // namespace orv
