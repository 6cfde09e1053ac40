#include "garage/car_plate.h"

#include "garage/appearance_steps.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/scene_render/text_mesh.h"

namespace orv {

void CarPlate::Start() {
  auto* mesh = GetComponent<TextMesh>();
  if (!mesh) return;
  const std::string key = AppearanceSteps::PlateKey(carIndex);
  mesh->text.text = PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key) : kDefaultText;
}

}  // namespace orv
