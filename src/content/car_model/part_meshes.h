#pragma once
// Meshes of the catalogue's parts. Wheels are built round their hub with the
// axle along x and the outer face towards +x; spoilers and exhausts round
// their attachment point; hoods and grills in car space.
#include "platform/core/game_object.h"

namespace orv::car_model {

enum class RimStyle {
  Stock,
  SteelVented,
  FiveSpoke,
  Mesh,
  SixSpoke,
  DeepDish,
  TurbineFan,
  SplitSpoke
};
enum class SpoilerStyle { Stock, Ducktail, Lip, LowWing, Rally, HighWing };
enum class HoodStyle { Stock, Scoop, Vented, Carbon };
enum class ExhaustStyle { Stock, Twin, SideExit, Racing };

GameObject* BuildWheel(GameObject* parent, const char* name, RimStyle style);
GameObject* BuildSpoiler(GameObject* parent, const char* name, SpoilerStyle style);
GameObject* BuildHood(GameObject* parent, const char* name, HoodStyle style);
GameObject* BuildExhaust(GameObject* parent, const char* name, ExhaustStyle style);
// Grill shape 0 or 1, unpainted or in the body colour.
GameObject* BuildGrill(GameObject* parent, const char* name, int shape, bool painted);

}  // namespace orv::car_model
