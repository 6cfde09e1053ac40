#pragma once
// Merges many meshes into one: each piece is a submesh of a source mesh put
// through a matrix and appended to one submesh of the result. Static scenery
// drawn this way costs one draw per material instead of one per piece.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace orv {

struct CombineInstance {
  std::shared_ptr<Mesh> mesh;
  int subMeshIndex = -1;  // -1: every submesh of the source
  Matrix4x4 transform;    // source space -> the result's space
  int targetSubMesh = 0;  // the submesh of the result that receives it
};

// Null when there is nothing to combine. Normals follow the inverse transpose
// of each matrix; uv and colours are kept when every piece has them.
std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& pieces);

}  // namespace orv
