#include "garage/appearance_steps.h"

#include "platform/core/debug.h"
#include "platform/core/prefs.h"
#include "platform/core/templates.h"
#include "platform/scene_render/mesh_renderer.h"
#include "vehicle/car_controller.h"

namespace orv {

namespace {

template <class List>
const std::string* Entry(const List& list, int i, const char* kind) {
  if (i >= 0 && i < static_cast<int>(list.size())) return &list[static_cast<size_t>(i)];
  Debug::LogWarning(std::string("Appearance: ") + kind + " entry " + std::to_string(i) +
                    " is not in the catalogue");
  return nullptr;
}

Color ColorEntry(const ColorData& data, int i, Color fallback) {
  if (i >= 0 && i < static_cast<int>(data.colors.size()))
    return data.colors[static_cast<size_t>(i)];
  Debug::LogWarning("Appearance: colour entry " + std::to_string(i) + " is not in the table");
  return fallback;
}

GameObject* CopyAtOrigin(const std::string* name, GameObject* parent, bool atOrigin) {
  if (!name) return nullptr;
  GameObject* copy = AppearanceSteps::CopyTemplate(*name, parent);
  if (copy && atOrigin) {
    copy->transform().SetLocalPosition({});
    copy->transform().SetLocalRotation({});
  }
  return copy;
}

}  // namespace

std::string AppearanceSteps::PlateKey(int carIndex) { return "plate" + std::to_string(carIndex); }
std::string AppearanceSteps::WindowTextKey(int carIndex) {
  return "windowText" + std::to_string(carIndex);
}
std::string AppearanceSteps::SuspensionFrontKey(int carIndex) {
  return "sf" + std::to_string(carIndex);
}
std::string AppearanceSteps::SuspensionBackKey(int carIndex) {
  return "sb" + std::to_string(carIndex);
}
std::string AppearanceSteps::CamberKey(int carIndex) { return "cb" + std::to_string(carIndex); }

CarStance AppearanceSteps::ReadStance(int carIndex) {
  CarStance s;
  s.camber = PlayerPrefs::GetFloat(CamberKey(carIndex), 0.0f);
  s.front = PlayerPrefs::GetFloat(SuspensionFrontKey(carIndex), kDefaultSuspension);
  s.back = PlayerPrefs::GetFloat(SuspensionBackKey(carIndex), kDefaultSuspension);
  return s;
}

GameObject* AppearanceSteps::CopyTemplate(const std::string& name, GameObject* parent) {
  Template t = Template::Find(name);
  if (!t) {
    Debug::LogWarning("Appearance: no template \"" + name + "\"");
    return nullptr;
  }
  // Built straight under the parent, so the copy keeps the template's local placement.
  return Instantiate(t, parent);
}

GameObject* AppearanceSteps::Spoiler(GameObject* point, int sp, const SpoilerData& data) {
  return CopyAtOrigin(Entry(data.spoilers, sp, "spoiler"), point, false);
}

void AppearanceSteps::BodyColor(Material& paint, int cc, const ColorData& colors) {
  paint.SetColor(ColorEntry(colors, cc, paint.color()));
}

void AppearanceSteps::DriftPaint(Material& paint) {
  paint.SetFloat("_Metallic", 0.4f);
  paint.SetFloat("_Glossiness", 0.92f);
}

void AppearanceSteps::Rims(CarController& car, int rm, const RimData& data) {
  const std::string* name = Entry(data.rims, rm, "rim");
  if (!name) return;
  Template t = Template::Find(*name);
  if (!t) {
    Debug::LogWarning("Appearance: no template \"" + *name + "\"");
    return;
  }
  // The car turns the left copies half round itself; the wheel radius stays
  // the physics model's.
  car.FitRim(t, false);
}

void AppearanceSteps::Sticker(GameObject* sticker, int st, const StickerData& data) {
  if (!sticker) return;
  if (st == 0) {
    sticker->SetActive(false);
    return;
  }
  sticker->SetActive(true);
  const std::string* name = Entry(data.stickers, st - 1, "sticker");
  if (!name) return;
  std::shared_ptr<Texture> tex = stickerTexture ? stickerTexture(*name) : nullptr;
  if (!tex) Debug::LogWarning("Appearance: no sticker texture \"" + *name + "\"");
  if (auto* r = sticker->GetComponent<MeshRenderer>()) r->material()->SetMainTexture(tex);
}

GameObject* AppearanceSteps::Hood(GameObject* parent, int hd, const HoodData& data, bool atOrigin) {
  return CopyAtOrigin(Entry(data.hoods, hd, "hood"), parent, atOrigin);
}

GameObject* AppearanceSteps::Exhaust(GameObject* point, int ex, const ExhaustData& data) {
  return CopyAtOrigin(Entry(data.exhausts, ex, "exhaust"), point, false);
}

void AppearanceSteps::WindowTint(Material& window, int wc, const ColorData& colors) {
  window.SetColor(ColorEntry(colors, wc, window.color()));
}

GameObject* AppearanceSteps::Grill(GameObject* parent, int gr, const GrillData& data,
                                   bool atOrigin) {
  return CopyAtOrigin(Entry(data.grills, gr, "grill"), parent, atOrigin);
}

CarStance AppearanceSteps::BalanceRule(CarStance s) {
  if (s.front < 0.18f && s.back > 0.29f)
    s.front = 0.24f;
  else if (s.front > 0.29f && s.back < 0.18f)
    s.back = 0.2f;
  return s;
}

CarStance AppearanceSteps::SuspensionForCar(CarStance s) {
  s.back = s.back >= 0.25f ? s.back - 0.05f : s.back - 0.15f;
  s.front = s.front >= 0.25f ? s.front - 0.05f : s.front - 0.15f;
  if (s.front < 0.1f && s.back >= 0.22f) {
    s.front += 0.02f;
    s.back -= 0.02f;
  }
  if (s.back < 0.1f && s.front >= 0.22f) {
    s.front -= 0.02f;
    s.back += 0.02f;
  }
  return s;
}

void AppearanceSteps::Suspension(CarController& car, CarStance s) {
  const CarStance d = SuspensionForCar(s);
  car.SetCamber(d.camber);
  car.SetFrontSuspensionDistance(d.front);
  car.SetRearSuspensionDistance(d.back);
}

}  // namespace orv
