#pragma once
// The car's smaller pieces around the loft-built body: door details, boot
// lids and interiors, the cabin, bumpers and lights, grills, plates, window
// text and the sticker.
#include <memory>
#include <vector>

#include "content/car_model/mesh_builder.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/scene_render/text_mesh.h"

namespace orv::car_model {

GameObject* MeshChild(GameObject* parent, const char* name, std::shared_ptr<Mesh> mesh,
                      std::vector<std::shared_ptr<Material>> materials, Vector3 at = {});
// Lit colour materials made once per colour name.
std::shared_ptr<Material> Lit(const char* name, Color c, float gloss = 0.3f, float metallic = 0);
std::shared_ptr<Material> Glow(const char* name, Color c);
const std::shared_ptr<Material>& InteriorMaterial();

void AddDoorDetails(GameObject* door, Vector3 hinge, bool left);
// The second boot lid: the plain lid with a moulded lip on its rear edge.
GameObject* BootLidWithLip(GameObject* lid, const MeshBuilder& plainLid, Vector3 hinge);
// The boot's carpeted tub with the spare wheel, or with a speaker box.
GameObject* BootInterior(GameObject* body, bool speakers);
void AddCabin(GameObject* body);
void AddTrim(GameObject* body);
// Grill shape 0 (fine mesh) or 1 (wide slats) in car space, drawn with `face`.
GameObject* GrillShape(GameObject* parent, int shape, const std::shared_ptr<Material>& face);

struct Plates {
  TextMesh* front = nullptr;
  TextMesh* back = nullptr;
};
Plates AddPlates(GameObject* body);
TextMesh* AddWindowText(GameObject* body);
GameObject* AddSticker(GameObject* body);

}  // namespace orv::car_model
