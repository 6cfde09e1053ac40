#include "online/network_customization.h"

#include <cmath>

#include "decals/decal_description.h"
#include "decals/decal_tex_in_game.h"
#include "decals/remote_decals.h"
#include "garage/appearance_steps.h"
#include "garage/car_materials.h"
#include "online/appearance_properties.h"
#include "online/string_compressor.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/net/network_service.h"
#include "platform/netobj/network_objects.h"
#include "platform/render/png_codec.h"
#include "platform/scene_render/text_mesh.h"
#include "vehicle/car_controller.h"

namespace orv {

namespace {

// An entry a peer sent, kept only when it names something in the catalogue.
int Entry(const net::Properties& p, const char* key, int current, size_t count) {
  auto it = p.find(key);
  if (it == p.end()) return current;
  if (it->second.type() != net::ValueType::Int) return 0;
  const int v = it->second.AsInt();
  return v >= 0 && static_cast<size_t>(v) < count ? v : 0;
}

float Number(const net::Properties& p, const char* key, float current, float lo, float hi) {
  auto it = p.find(key);
  if (it == p.end() || it->second.type() != net::ValueType::Float) return current;
  const float v = it->second.AsFloat();
  return std::isfinite(v) ? std::clamp(v, lo, hi) : current;
}

std::string Text(const net::Properties& p, const char* key, const std::string& current) {
  auto it = p.find(key);
  if (it == p.end() || it->second.type() != net::ValueType::String) return current;
  std::string s = it->second.AsString();
  if (s.size() > NetworkCustomization::kMaxTextBytes) {
    s.resize(NetworkCustomization::kMaxTextBytes);
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
  }
  return s;
}

std::string WithoutSprites(std::string name) {
  const std::string cut = "<sprite";
  for (size_t at; (at = name.find(cut)) != std::string::npos;) name.erase(at, cut.size());
  return name;
}

}  // namespace

NetworkCustomization::NetworkCustomization() {
  suspensionFront = 0.25f;
  suspensionBack = 0.25f;
}

void NetworkCustomization::OnEnable() {
  objects_ = &NetworkObjects::Main();
  objects_->onPlayerEntered.Add(this, &NetworkCustomization::OnPlayerEntered);
  NetworkService::onShutdown().Add(this, &NetworkCustomization::OnServiceShutdown);
}

void NetworkCustomization::OnDisable() {
  NetworkService::onShutdown().Remove(this, &NetworkCustomization::OnServiceShutdown);
  if (objects_) objects_->onPlayerEntered.Remove(this, &NetworkCustomization::OnPlayerEntered);
  objects_ = nullptr;
}

void NetworkCustomization::OnServiceShutdown() {
  // The layer may already be gone with its lists; there is nothing to leave.
  objects_ = nullptr;
}

void NetworkCustomization::Start() {
  if (!car) car = GetComponent<CarController>();
  auto* view = GetComponent<NetworkView>();
  // Named by its owner, so scripts and dumps can tell the cars apart.
  if (view) gameObject()->name = "Car " + std::to_string(view->ownerActor());
  if (!view || view->viewId() == 0 || view->isMine()) {
    DressLocal();
    return;
  }
  InitOthers();
}

void NetworkCustomization::OnPlayerEntered(const net::NetPlayer&) {
  if (remote) InitOthers();
}

void NetworkCustomization::InitOthers() {
  auto* view = GetComponent<NetworkView>();
  if (!view) return;
  int count = 1;
  for (const net::NetPlayer& p : NetworkObjects::Main().client().otherPlayers()) {
    if (p.actorNumber == view->ownerActor()) {
      DressRemote(p, count);
      return;
    }
    ++count;
  }
  Debug::LogWarning("online: no player " + std::to_string(view->ownerActor()) + " for a car");
}

// ---- dressing ------------------------------------------------------------------------

void NetworkCustomization::Undress() {
  for (Ref<GameObject>& c : copies_)
    if (GameObject* go = c.get()) DestroyImmediate(go);
  copies_.clear();
  if (RemoteDecals* d = decals.get()) DestroyImmediate(d->gameObject());
  decals = nullptr;
  // Rims: the car hides what its wheels showed before fitting new ones, so
  // earlier fitted copies go rather than pile up hidden.
  if (CarController* c = car.get())
    for (int i = 0; i < 4; ++i)
      if (GameObject* wp = c->wheelPoint(i)) {
        std::vector<GameObject*> fitted;
        for (size_t k = 1; k < wp->children().size(); ++k)
          fitted.push_back(wp->children()[k].get());
        for (GameObject* go : fitted) DestroyImmediate(go);
      }
}

void NetworkCustomization::NewBodyMaterial() {
  // Every car of the room has a paint (and glass) of its own.
  bodyMaterial = std::make_shared<Material>(*CarMaterials::Paint());
  bodyMaterial->SetFloat("_Metallic", 0.2f);
  bodyMaterial->SetFloat("_Glossiness", 0.91f);
  if (ambientTex) bodyMaterial->SetMainTexture(ambientTex);
  if (!carColorData.colors.empty())
    AppearanceSteps::BodyColor(*bodyMaterial, carColorIndex, carColorData);
  window_ = std::make_shared<Material>(*CarMaterials::Window());
  AppearanceSteps::WindowTint(*window_, windowIndex, windowColorData);
  carMaterial = bodyMaterial;
  windowMaterial = window_;
}

void NetworkCustomization::Parts() {
  if (CarController* c = car.get()) AppearanceSteps::Rims(*c, rimIndex, rimData);
  copies_.push_back(AppearanceSteps::Spoiler(spoilerTransform.get(), spoilerIndex, spoilerData));
  AppearanceSteps::Sticker(sticker.get(), stickerIndex, stickerData);
  copies_.push_back(AppearanceSteps::Hood(gameObject(), hoodIndex, hoodData, true));
  copies_.push_back(AppearanceSteps::Exhaust(exhaustTransform.get(), exhaustIndex, exhaustData));
  copies_.push_back(AppearanceSteps::Grill(gameObject(), grillIndex, grillData, true));
  NewBodyMaterial();
  // The copies were built with the shared paint and glass; this car's own go on.
  CarMaterials::AdoptCarMaterials(gameObject(), bodyMaterial, window_);
}

void NetworkCustomization::Plates() {
  const std::string plate = carPlate.empty() ? kDefaultPlate : carPlate;
  for (Ref<TextMesh>* t : {&plateTextF, &plateTextB})
    if (TextMesh* m = t->get()) m->text.text = plate;
  if (TextMesh* w = windowTextMesh.get()) {
    w->text.text = windowText;
    w->gameObject()->SetActive(!windowText.empty());
  }
}

std::shared_ptr<Texture> NetworkCustomization::LocalDecalPicture() {
  if (!emptyTex) {
    emptyTex = Texture2D::Create(4, 4);
    emptyTex->Fill(Color::clear());
  }
  const std::string path = Application::persistentDataPath() + "/" + filePath + "/" + fileName;
  PngCodec::WaitForBackgroundWrites();
  if (!Files::Exists(path)) return emptyTex;
  std::shared_ptr<Texture2D> tex = DecalTexInGame::LoadPicture(path);
  return tex ? std::shared_ptr<Texture>(tex) : std::shared_ptr<Texture>(emptyTex);
}

void NetworkCustomization::DressLocal() {
  remote = false;
  slot = 0;
  Undress();
  if (GameObject* s = shadowHigh.get()) s->SetActive(true);
  if (GameObject* s = shadowLow.get()) s->SetActive(false);
  TakeFittedFromLiveRecord();
  const CarStance stance = AppearanceSteps::ReadStance(0);
  camber = stance.camber;
  suspensionFront = stance.front;
  suspensionBack = stance.back;
  carPlate = PlayerPrefs::GetString(AppearanceSteps::PlateKey(0));
  windowText = PlayerPrefs::GetString(AppearanceSteps::WindowTextKey(0));
  Plates();
  if (GameObject* tag = nameTag.get()) tag->SetActive(false);
  if (CarController* c = car.get()) AppearanceSteps::Suspension(*c, stance);
  Parts();
  bodyMaterial->SetTexture("_DecalTex", LocalDecalPicture());
}

void NetworkCustomization::TakeProperties(const net::Properties& p) {
  using K = AppearanceKeys;
  spoilerIndex = Entry(p, K::kSpoiler, spoilerIndex, spoilerData.spoilers.size());
  carColorIndex = Entry(p, K::kCarColor, carColorIndex, carColorData.colors.size());
  rimIndex = Entry(p, K::kRim, rimIndex, rimData.rims.size());
  stickerIndex = Entry(p, K::kSticker, stickerIndex, stickerData.stickers.size() + 1);
  hoodIndex = Entry(p, K::kHood, hoodIndex, hoodData.hoods.size());
  exhaustIndex = Entry(p, K::kExhaust, exhaustIndex, exhaustData.exhausts.size());
  windowIndex = Entry(p, K::kWindowColor, windowIndex, windowColorData.colors.size());
  grillIndex = Entry(p, K::kGrill, grillIndex, grillData.grills.size());
  camber = Number(p, K::kCamber, camber, -30, 30);
  suspensionFront = Number(p, K::kSuspensionFront, suspensionFront, 0, 1);
  suspensionBack = Number(p, K::kSuspensionBack, suspensionBack, 0, 1);
  carPlate = Text(p, K::kPlate, carPlate);
  windowText = Text(p, K::kWindowText, windowText);
}

void NetworkCustomization::DressRemote(const net::NetPlayer& owner, int slotNumber) {
  remote = true;
  slot = slotNumber;
  Undress();
  if (GameObject* s = shadowHigh.get()) s->SetActive(false);
  if (GameObject* s = shadowLow.get()) s->SetActive(true);
  TakeProperties(owner.customProperties);
  Plates();
  if (GameObject* tag = nameTag.get()) tag->SetActive(true);
  if (TextMesh* t = nameTagText.get()) t->text.text = WithoutSprites(owner.nickname);
  // A remote car keeps the stance of its template.
  Parts();
  bodyMaterial->SetTexture("_DecalTex", emptyTex ? emptyTex : (emptyTex = [] {
                             auto t = Texture2D::Create(4, 4);
                             t->Fill(Color::clear());
                             return t;
                           }()));

  auto dc = owner.customProperties.find(AppearanceKeys::kDecals);
  if (dc == owner.customProperties.end() || dc->second.type() != net::ValueType::String) return;
  std::optional<std::string> text = StringCompressor::DecompressString(dc->second.AsString());
  if (!text) {
    Debug::LogWarning("online: the decals of '" + owner.nickname + "' could not be unpacked");
    return;
  }
  bool whole = false;
  DecalDescription::ReadRemote(*text, &whole);
  if (!whole) {
    Debug::LogWarning("online: the decals of '" + owner.nickname + "' are malformed; none shown");
    return;
  }
  // Far from everything the room's cameras look at.
  const Vector3 cameraAt{5000.0f + 100.0f * static_cast<float>(slot), 5000, 0};
  decals = RemoteDecals::Build(*text, kFirstRemoteLayer + slot, bodyMaterial, cameraAt);
}

std::string NetworkCustomization::Describe() const {
  return std::string(remote ? "remote" : "local") + " slot " + std::to_string(slot);
}

}  // namespace orv
