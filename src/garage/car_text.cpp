#include "garage/car_text.h"

#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/scene_render/text_mesh.h"

namespace orv {

void CarText::Start() {
  if (!PlayerPrefs::HasKey(key)) {
    gameObject()->SetActive(false);
    return;
  }
  if (auto* mesh = GetComponent<TextMesh>()) mesh->text.text = PlayerPrefs::GetString(key);
}

}  // namespace orv
