// Customize: dressing the garage car with one entry of a kind, the prepared
// copies the dressing swaps in and out, and the kind panel openers.
#include <string>

#include "core/catalogue.h"
#include "core/save_manager.h"
#include "core/utils.h"
#include "garage/appearance_steps.h"
#include "garage/camera_rotate.h"
#include "garage/car_adjustments.h"
#include "garage/customize.h"
#include "garage/menu_car.h"
#include "garage/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

namespace {

// Where a kind panel waits below the screen.
constexpr float kPanelOut = -500;

GameObject* At(const std::vector<Ref<GameObject>>& copies, int n) {
  if (n < 0 || static_cast<size_t>(n) >= copies.size()) return nullptr;
  return copies[static_cast<size_t>(n)].get();
}

// Makes an empty store object under the controller, switched on so the
// copies inside keep their own active flags.
Ref<GameObject> MakeStore(GameObject* owner, const char* name) {
  return GameObject::Create(name, owner);
}

// Every slot of the shown grill shape that draws with the paint or the bare
// body material draws with `mat`; chrome and rubber slots stay.
void PaintGrill(GameObject* shape, const MenuCar& car, const std::shared_ptr<Material>& mat) {
  if (!shape || !mat) return;
  for (MeshRenderer* r : shape->GetComponentsInChildren<MeshRenderer>(true))
    for (auto& m : r->materials)
      if (m == car.carPaintMat || m == car.carBodyMat) m = mat;
}

}  // namespace

void Customize::PutOn(GameObject* copy, GameObject* point) {
  if (!copy || !point) return;
  copy->SetParent(point, false);
  copy->transform().SetLocalPosition({});
  copy->transform().SetLocalRotation({});
  copy->SetActive(true);
}

void Customize::TakeOff(GameObject* copy, GameObject* store) {
  if (!copy) return;
  copy->SetActive(false);
  if (store) copy->SetParent(store, false);
}

void Customize::PrepareCopies() {
  const Catalogue& cat = Data();
  GameObject* self = gameObject();
  if (!spoiler) spoiler = MakeStore(self, "Spoilers");
  if (!rimParent) rimParent = MakeStore(self, "Rims");
  if (!hood) hood = MakeStore(self, "Hoods");
  if (!exhaust) exhaust = MakeStore(self, "Exhausts");

  auto copies = [](const std::vector<std::string>& names, GameObject* store) {
    std::vector<Ref<GameObject>> out;
    for (const std::string& name : names) {
      GameObject* c = AppearanceSteps::CopyTemplate(name, store);
      if (c) c->SetActive(false);
      out.emplace_back(c);
    }
    return out;
  };
  wheelsFR.clear();
  wheelsFL.clear();
  wheelsRR.clear();
  wheelsRL.clear();
  for (const std::string& rim : cat.rimData.rims)
    for (auto* wheels : {&wheelsFR, &wheelsFL, &wheelsRR, &wheelsRL}) {
      GameObject* c = AppearanceSteps::CopyTemplate(rim, rimParent);
      if (c) c->SetActive(false);
      wheels->emplace_back(c);
    }
  spoilers = copies(cat.spoilerData.spoilers, spoiler);
  hoods = copies(cat.hoodData.hoods, hood);
  exhausts = copies(cat.exhaustData.exhausts, exhaust);
}

// ---- one kind each -------------------------------------------------------------------

void Customize::HandleSpoiler(int n) {
  TakeOff(At(spoilers, spoilerIndex), spoiler);
  spoilerIndex = n;
  if (MenuCar* car = Car()) PutOn(At(spoilers, n), car->spoiler);
  carParts = CarParts::SPOILER;
}

void Customize::HandleCarColor(int n) {
  if (MenuCar* car = Car(); car && car->carPaintMat)
    AppearanceSteps::BodyColor(*car->carPaintMat, n, Data().carColors);
  carColorIndex = n;
  carParts = CarParts::CAR_COLOR;
}

void Customize::HandleRims(int n) {
  for (auto* wheels : {&wheelsFR, &wheelsFL, &wheelsRR, &wheelsRL})
    TakeOff(At(*wheels, rimIndex), rimParent);
  rimIndex = n;
  if (MenuCar* car = Car()) {
    PutOn(At(wheelsFR, n), car->FR);
    PutOn(At(wheelsFL, n), car->FL);
    PutOn(At(wheelsRR, n), car->RR);
    PutOn(At(wheelsRL, n), car->RL);
    // The left wheels face the other way.
    for (GameObject* left : {At(wheelsFL, n), At(wheelsRL, n)})
      if (left) left->transform().SetLocalEulerAngles({0, 180, 0});
  }
  carParts = CarParts::RIM;
}

void Customize::HandleSticker(int n) {
  if (MenuCar* car = Car(); car && car->sticker)
    AppearanceSteps::Sticker(car->sticker, n, Data().stickerData);
  stickerIndex = n;
  carParts = CarParts::STICKER;
}

void Customize::HandleHood(int n) {
  TakeOff(At(hoods, hoodIndex), hood);
  hoodIndex = n;
  if (MenuCar* car = Car()) PutOn(At(hoods, n), car->hood);
  carParts = CarParts::HOOD;
}

void Customize::HandleExhaust(int n) {
  TakeOff(At(exhausts, exhaustIndex), exhaust);
  exhaustIndex = n;
  if (MenuCar* car = Car()) PutOn(At(exhausts, n), car->exhaust);
  carParts = CarParts::EXHAUST;
}

void Customize::HandleBaggage(int n) {
  baggageIndex = n;
  MenuCar* car = Car();
  if (car && n >= 0 && n <= 3) {
    bool lid2 = n == 1 || n == 3;
    bool inside2 = n >= 2;
    if (car->baggageDoor1) car->baggageDoor1->SetActive(!lid2);
    if (car->baggageDoor2) car->baggageDoor2->SetActive(lid2);
    if (car->baggageInside1) car->baggageInside1->SetActive(!inside2);
    if (car->baggageInside2) car->baggageInside2->SetActive(inside2);
  }
  carParts = CarParts::BAGGAGE;
}

void Customize::HandleWindowColor(int n) {
  if (MenuCar* car = Car(); car && car->windowMat)
    AppearanceSteps::WindowTint(*car->windowMat, n, Data().windowColors);
  windowColorIndex = n;
  carParts = CarParts::WINDOW_COLOR;
}

void Customize::HandleGrill(int n) {
  grillIndex = n;
  MenuCar* car = Car();
  if (car && n >= 0 && n <= 3) {
    bool shape1 = n >= 2;
    const std::shared_ptr<Material>& mat = n % 2 == 1 ? car->carPaintMat : car->carBodyMat;
    GameObject* shown = shape1 ? car->grill1.get() : car->grill0.get();
    GameObject* other = shape1 ? car->grill0.get() : car->grill1.get();
    PaintGrill(shown, *car, mat);
    if (shown) shown->SetActive(true);
    if (other) other->SetActive(false);
  }
  carParts = CarParts::GRILL;
}

void Customize::Handle(CarParts kind, int n) {
  switch (kind) {
    case CarParts::SPOILER:
      return HandleSpoiler(n);
    case CarParts::CAR_COLOR:
      return HandleCarColor(n);
    case CarParts::RIM:
      return HandleRims(n);
    case CarParts::STICKER:
      return HandleSticker(n);
    case CarParts::HOOD:
      return HandleHood(n);
    case CarParts::EXHAUST:
      return HandleExhaust(n);
    case CarParts::BAGGAGE:
      return HandleBaggage(n);
    case CarParts::WINDOW_COLOR:
      return HandleWindowColor(n);
    case CarParts::GRILL:
      return HandleGrill(n);
    case CarParts::ENGINE_SOUND:
      return;
  }
}

int Customize::Shown(CarParts kind) const {
  switch (kind) {
    case CarParts::SPOILER:
      return spoilerIndex;
    case CarParts::CAR_COLOR:
      return carColorIndex;
    case CarParts::RIM:
      return rimIndex;
    case CarParts::STICKER:
      return stickerIndex;
    case CarParts::HOOD:
      return hoodIndex;
    case CarParts::EXHAUST:
      return exhaustIndex;
    case CarParts::BAGGAGE:
      return baggageIndex;
    case CarParts::WINDOW_COLOR:
      return windowColorIndex;
    case CarParts::GRILL:
      return grillIndex;
    case CarParts::ENGINE_SOUND:
      break;
  }
  return 0;
}

void Customize::SetCurrentCarOnly() {
  const CarData& data = SaveManager::LiveCarData();
  if (carIndex < 0 || static_cast<size_t>(carIndex) >= data.carDatas.size()) return;
  const CarDataSlots& s = data.carDatas[static_cast<size_t>(carIndex)];
  for (int k = 0; k <= static_cast<int>(CarParts::GRILL); ++k)
    Handle(static_cast<CarParts>(k), s.fitted(static_cast<CarParts>(k)));
}

// ---- kind panels ---------------------------------------------------------------------

void Customize::OpenKindPanel(RectTransform* panel, float xDeg, float yDeg) {
  UIManager* ui = UIManager::instance.get();
  if (ui) Utils::ShowMenu(panel, ui->customize, kPanelOut);
  CameraRotate* cam = camRotate ? camRotate.get() : CameraRotate::instance.get();
  if (cam) {
    cam->rotateEnabled = true;
    cam->Aim(xDeg, yDeg);
  }
}

void Customize::OpenBaggageLid() {
  if (CarAdjustments* adj = CarAdjustments::instance.get()) adj->ShowBaggage();
}

namespace {
RectTransform* Panel(Ref<RectTransform> UIManager::*field) {
  UIManager* ui = UIManager::instance.get();
  return ui ? (ui->*field).get() : nullptr;
}
}  // namespace

void Customize::CustomizeSpoiler() { OpenKindPanel(Panel(&UIManager::spoiler), -55, 12); }
void Customize::CustomizeCarColor() { OpenKindPanel(Panel(&UIManager::carColor), -124, 8); }
void Customize::CustomizeRim() { OpenKindPanel(Panel(&UIManager::rim), -90, 8); }
void Customize::CustomizeSticker() { OpenKindPanel(Panel(&UIManager::sticker), 0, 22); }
void Customize::CustomizePlate() { OpenKindPanel(Panel(&UIManager::plate), 0, 10); }
void Customize::CustomizeWindowText() { OpenKindPanel(Panel(&UIManager::windowText), 0, 10); }
void Customize::CustomizeHood() { OpenKindPanel(Panel(&UIManager::hood), 180, 17); }
void Customize::CustomizeExhaust() { OpenKindPanel(Panel(&UIManager::exhaust), -40, 0); }
void Customize::CustomizeBaggage() {
  OpenBaggageLid();
  OpenKindPanel(Panel(&UIManager::baggage), -17, 12);
}
void Customize::CustomizeSuspension() { OpenKindPanel(Panel(&UIManager::suspension), -90, 8); }
void Customize::CustomizeCamber() { OpenKindPanel(Panel(&UIManager::camber), -90, 8); }
void Customize::CustomizeWindowColor() { OpenKindPanel(Panel(&UIManager::windowColor), -90, 8); }
void Customize::CustomizeGrill() { OpenKindPanel(Panel(&UIManager::grill), 180, 3); }

void Customize::CustomizeDecal() {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  // The decal editor's own screen and touch handling switch on with its
  // canvas; the garage only makes room for it.
  if (ui->decalCanvas) ui->decalCanvas->SetActive(true);
  Utils::MoveXOut(ui->openDoor, -100);
  Utils::MoveXOut(ui->openBaggage, -100);
  Utils::MoveYOut(ui->customize, kPanelOut);
}

}  // namespace orv
