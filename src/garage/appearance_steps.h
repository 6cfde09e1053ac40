#pragma once
// The appearance steps S1 to S9 that put a saved look on a car, shared by the
// driven car, the car models without a controller and the online cars, plus
// the per-car preference keys the garage writes and the dressing reads.
//
// "Copying a template under a point" builds a new copy of the template as a
// child of the point; the copy keeps the template's own local placement.
#include <functional>
#include <memory>
#include <string>

#include "core/color_data.h"
#include "core/exhaust_data.h"
#include "core/grill_data.h"
#include "core/hood_data.h"
#include "core/rim_data.h"
#include "core/spoiler_data.h"
#include "core/sticker_data.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace orv {

class CarController;

// Suspension distances (slider values) and the camber in degrees.
struct CarStance {
  float camber = 0;
  float front = 0.24f;
  float back = 0.24f;
  bool operator==(const CarStance&) const = default;
};

class AppearanceSteps {
 public:
  static constexpr float kDefaultSuspension = 0.24f;

  // ---- preference keys ("plate0", "sf0", ...) -------------------------------------
  static std::string PlateKey(int carIndex);
  static std::string WindowTextKey(int carIndex);
  static std::string SuspensionFrontKey(int carIndex);
  static std::string SuspensionBackKey(int carIndex);
  static std::string CamberKey(int carIndex);
  // "cb", "sf", "sb" of the car from the preferences (defaults 0, 0.24, 0.24).
  static CarStance ReadStance(int carIndex);

  // Where sticker textures come from, by name; set by the content at start-up.
  static inline std::function<std::shared_ptr<Texture>(const std::string& name)> stickerTexture;

  // ---- the steps --------------------------------------------------------------------
  // Copies template `name` under `parent`; null (with a log line) when no such
  // template exists.
  static GameObject* CopyTemplate(const std::string& name, GameObject* parent);
  // S1: entry `sp` of the spoilers under the spoiler point.
  static GameObject* Spoiler(GameObject* point, int sp, const SpoilerData& data);
  // S2: body colour `cc`.
  static void BodyColor(Material& paint, int cc, const ColorData& colors);
  // S2, "Drift" scene only: the shiny paint of the drift cars.
  static void DriftPaint(Material& paint);
  // S3: rim `rm` under the four wheel points of the car, the left two turned
  // (0, 180, 0).
  static void Rims(CarController& car, int rm, const RimData& data);
  // S4: sticker entry 0 hides the sticker object; entry i shows texture i - 1.
  static void Sticker(GameObject* sticker, int st, const StickerData& data);
  // S5: hood `hd` as a child of `parent`. atOrigin: at (0, 0, 0) with identity
  // rotation; otherwise the template's own placement.
  static GameObject* Hood(GameObject* parent, int hd, const HoodData& data, bool atOrigin);
  // S6: exhaust `ex` under the exhaust point.
  static GameObject* Exhaust(GameObject* point, int ex, const ExhaustData& data);
  // S7: window tint `wc`.
  static void WindowTint(Material& window, int wc, const ColorData& colors);
  // S8: grill `gr` as a child of `parent` (atOrigin as for the hood).
  static GameObject* Grill(GameObject* parent, int gr, const GrillData& data, bool atOrigin);

  // The driven car's balance rule: a nose-down or tail-down extreme is
  // evened out before the car is dressed.
  static CarStance BalanceRule(CarStance s);
  // S9's conversion of slider values into suspension distances of the car
  // model (camber unchanged).
  static CarStance SuspensionForCar(CarStance s);
  // S9: converts and applies the camber and both suspension distances.
  static void Suspension(CarController& car, CarStance s);
};

}  // namespace orv
