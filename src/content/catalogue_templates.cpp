#include "content/catalogue_templates.h"

#include <map>
#include <utility>

#include "content/car_model/car_model.h"
#include "content/car_model/part_meshes.h"
#include "content/decal_content.h"
#include "content/sticker_art.h"
#include "garage/appearance_steps.h"
#include "garage/apply_customization.h"
#include "garage/car_materials.h"
#include "garage/menu_car.h"
#include "platform/core/templates.h"
#include "vehicle/car_template.h"
#include "vehicle/garage_vehicle.h"

namespace orv {

namespace {

using namespace car_model;

template <class Style>
void RegisterAll(std::initializer_list<std::pair<const char*, Style>> table,
                 GameObject* (*build)(GameObject*, const char*, Style)) {
  for (auto [name, style] : table) {
    std::string n = name;
    Template::Register(
        n, [n, style, build](GameObject* parent) { return build(parent, n.c_str(), style); });
  }
}

// The driven car: the physics car with the body as its "Visual" child,
// dressed from the save on its first frame.
GameObject* BuildDrivenCar(GameObject* parent) {
  GameObject* car = BuildPlayerCar(parent);
  car->tag = "Player";
  Parts parts =
      car_model::Build(car, "Visual", Options{.grillShapes = false, .wheelPoints = false});
  auto* apply = car->AddComponent<ApplyCustomization>();
  apply->sticker = parts.sticker;
  apply->spoilerTransform = parts.spoiler;
  apply->exhaustTransform = parts.exhaust;
  apply->carMaterial = CarMaterials::Paint();
  apply->windowMaterial = CarMaterials::Window();
  AddDecalPicture(car);
  return car;
}

// The garage's car: wheel objects for the garage vehicle, every switchable piece.
GameObject* BuildGarageCar(GameObject* parent) {
  Parts p = car_model::Build(parent, "GarageCar");
  p.root->AddComponent<GarageVehicle>();
  auto* mc = p.root->AddComponent<MenuCar>();
  mc->body = p.body;
  mc->spoiler = p.spoiler;
  mc->hood = p.hood;
  mc->exhaust = p.exhaust;
  mc->sticker = p.sticker;
  mc->baggage = p.baggage;
  mc->doorL = p.doorL;
  mc->doolR = p.doorR;
  mc->plateTextF = p.plateTextF;
  mc->plateTextB = p.plateTextB;
  mc->windowText = p.windowText;
  mc->baggageDoor1 = p.baggageDoor1;
  mc->baggageDoor2 = p.baggageDoor2;
  mc->baggageInside1 = p.baggageInside1;
  mc->baggageInside2 = p.baggageInside2;
  mc->grill0 = p.grill0;
  mc->grill1 = p.grill1;
  mc->carPaintMat = CarMaterials::Paint();
  mc->windowMat = CarMaterials::Window();
  mc->carBodyMat = CarMaterials::Body();
  return p.root;
}

}  // namespace

std::shared_ptr<Texture2D> StickerTexture(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Texture2D>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto tex = PaintSticker(name);
  cache[name] = tex;
  return tex;
}

void RegisterCatalogueTemplates() {
  RegisterAll<RimStyle>({{"RimStock", RimStyle::Stock},
                         {"RimSteelVented", RimStyle::SteelVented},
                         {"RimFiveSpoke", RimStyle::FiveSpoke},
                         {"RimMesh", RimStyle::Mesh},
                         {"RimSixSpoke", RimStyle::SixSpoke},
                         {"RimDeepDish", RimStyle::DeepDish},
                         {"RimTurbineFan", RimStyle::TurbineFan},
                         {"RimSplitSpoke", RimStyle::SplitSpoke}},
                        BuildWheel);
  RegisterAll<SpoilerStyle>({{"SpoilerStock", SpoilerStyle::Stock},
                             {"SpoilerDucktail", SpoilerStyle::Ducktail},
                             {"SpoilerLip", SpoilerStyle::Lip},
                             {"SpoilerLowWing", SpoilerStyle::LowWing},
                             {"SpoilerRally", SpoilerStyle::Rally},
                             {"SpoilerHighWing", SpoilerStyle::HighWing}},
                            BuildSpoiler);
  RegisterAll<HoodStyle>({{"HoodStock", HoodStyle::Stock},
                          {"HoodScoop", HoodStyle::Scoop},
                          {"HoodVented", HoodStyle::Vented},
                          {"HoodCarbon", HoodStyle::Carbon}},
                         BuildHood);
  RegisterAll<ExhaustStyle>({{"ExhaustStock", ExhaustStyle::Stock},
                             {"ExhaustTwin", ExhaustStyle::Twin},
                             {"ExhaustSideExit", ExhaustStyle::SideExit},
                             {"ExhaustRacing", ExhaustStyle::Racing}},
                            BuildExhaust);
  // Grill entries match the garage's two shapes: unpainted, then in the body colour.
  const std::pair<const char*, std::pair<int, bool>> grills[] = {{"GrillStock", {0, false}},
                                                                 {"GrillHoneycomb", {0, true}},
                                                                 {"GrillBlackSlats", {1, false}},
                                                                 {"GrillChromeMesh", {1, true}}};
  for (auto [name, look] : grills) {
    std::string n = name;
    auto [shape, painted] = look;
    Template::Register(n, [n, shape, painted](GameObject* parent) {
      return BuildGrill(parent, n.c_str(), shape, painted);
    });
  }
  Template::Register("PlayerCar", BuildDrivenCar);
  Template::Register("GarageCar", BuildGarageCar);
  AppearanceSteps::stickerTexture = [](const std::string& name) -> std::shared_ptr<Texture> {
    return StickerTexture(name);
  };
}

}  // namespace orv
