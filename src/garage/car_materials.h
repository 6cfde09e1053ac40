#pragma once
// The materials every copy of the player's car shares: the body paint, the
// window glass and the unpainted body (trim, grills). Part templates (spoilers,
// hoods, grills) are built with these, so a copy put on a car that uses them
// shows the car's own colour and tint without further work. A car that needs
// a paint of its own (another player's car) gives its copies that paint with
// AdoptCarMaterials.
#include <memory>

#include "platform/core/game_object.h"
#include "platform/render/material.h"

namespace orv {

class CarMaterials {
 public:
  // "Orvane/Car Decal": colour follows the body colour, "_DecalTex" holds the decals.
  static const std::shared_ptr<Material>& Paint();
  // Blended glass; its colour (alpha included) follows the window tint.
  static const std::shared_ptr<Material>& Window();
  // Dark satin plastic: bumpers, trim and grills that are not body coloured.
  static const std::shared_ptr<Material>& Body();
  static const std::shared_ptr<Material>& Chrome();
  static const std::shared_ptr<Material>& Rubber();
  // The authored look of the paint and the glass (the "Drift" scene changes
  // the paint's metallic and glossiness; a new menu visit puts them back).
  static void ResetPaint();

  // Every renderer under `root` that draws with the shared paint (or window)
  // draws with `paint` (or `window`) instead; null keeps the shared one.
  static void AdoptCarMaterials(GameObject* root, const std::shared_ptr<Material>& paint,
                                const std::shared_ptr<Material>& window);
};

}  // namespace orv
