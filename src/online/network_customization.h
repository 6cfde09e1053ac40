#pragma once
// Dresses every copy of a networked car in the online room: the local
// player's from the saved look, everyone else's from the appearance
// properties their owner published. Properties are outside input: entries
// outside a catalogue fall back to 0, numbers must be finite, texts are
// bounded, and decals come only from a description that unpacks within its
// limit and reads whole; anything else shows no decals.
//
// Dressing again (a player entering the room) replaces the parts and the
// decal camera of the earlier dressing, so nothing piles up as players come
// and go. Remote decals are drawn by the car's own camera on render layer
// kFirstRemoteLayer + slot.
#include <memory>
#include <string>
#include <vector>

#include "garage/car_look.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/net/net_value.h"
#include "platform/render/material.h"
#include "platform/render/texture2d.h"

namespace orv {

class CarController;
class NetworkObjects;
class TextMesh;
class RemoteDecals;
namespace net {
struct NetPlayer;
}

class NetworkCustomization : public Component, public CarLook {
 public:
  static constexpr int kFirstRemoteLayer = 14;
  static constexpr const char* kDefaultPlate = "Orvane";
  static constexpr size_t kMaxTextBytes = 64;  // plate and window text from a peer

  // Scene references (set by the car's template).
  Ref<TextMesh> plateTextF, plateTextB, windowTextMesh, nameTagText;
  Ref<GameObject> nameTag, shadowHigh, shadowLow;
  std::shared_ptr<Texture2D> emptyTex, ambientTex;
  std::string filePath = "Tex", fileName = "0tex.png";
  Ref<CarController> car;

  // Values of the last dressing.
  std::string carPlate, windowText;
  int slot = 0;  // 0 for the local car, 1.. for the others in room order
  bool remote = false;
  Ref<RemoteDecals> decals;
  std::shared_ptr<Material> bodyMaterial;

  NetworkCustomization();
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Dresses from the saved state (shadowHigh on, no name tag).
  void DressLocal();
  // Dresses from a player's properties; `slotNumber` picks the decal layer.
  void DressRemote(const net::NetPlayer& owner, int slotNumber);
  // Dresses a remote car again from its owner's current properties.
  void InitOthers();

  // What the dump shows of this car.
  std::string Describe() const;

 private:
  void OnPlayerEntered(const net::NetPlayer& player);
  void Undress();
  void Parts();
  void Plates();
  void NewBodyMaterial();
  std::shared_ptr<Texture> LocalDecalPicture();
  void TakeProperties(const net::Properties& props);

  void OnServiceShutdown();

  NetworkObjects* objects_ = nullptr;    // the game's layer while subscribed
  std::vector<Ref<GameObject>> copies_;  // spoiler, hood, exhaust, grill
  std::shared_ptr<Material> window_;
};

}  // namespace orv
