#include "platform/render/draw_list.h"

#include <cassert>

namespace orv {

void DrawList::Add(MeshDraw draw) {
  assert(draw.mesh && draw.material && "a draw needs a mesh and a material");
  assert(draw.layer >= 0 && draw.layer < 32 && "render layers are 0..31");
  draws_.push_back(std::move(draw));
}

void DrawList::DrawMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                        const Matrix4x4& localToWorld, int layer, int submesh,
                        std::optional<Color> colorOverride) {
  Add(MeshDraw{std::move(mesh), std::move(material), localToWorld, layer, submesh, colorOverride});
}

}  // namespace orv
