#pragma once
// The frame both free-roam maps share: a fixed start pose and no level, money
// pickups laid out at random spots on the first frame, the feedback of each
// pickup, and the money credited when the manager goes (a scene load, or the
// scene shutting down). There is nothing to win or lose.
#include <string>
#include <vector>

#include "modes/mode_manager.h"
#include "platform/core/object.h"
#include "platform/core/templates.h"

namespace orv {

class FreeRoamManager : public ModeManager {
 public:
  static constexpr int kSpotCount = 20;  // spots a visit draws from
  static constexpr int kMoneyPerPickup = 1000;

  // ---- set when the scene is authored
  Ref<Text> moneyAnim;       // the "+1000" shown at each pickup
  Ref<GameObject> moneyPos;  // parent of the MoneyPos spots
  Template money;            // the pickup, carrying MoneyAdd

  // ---- the visit
  std::vector<int> randomMoney;  // a random order of the spot numbers 0..19

  int CollectedMoney() const { return collectedMoney_; }
  // Also plays the feedback when a feedback text is set.
  void SetCollectedMoney(int value);

  void AddMoney();
  void CreateMoneys();
  // The pickups laid out this visit (alive or collected).
  const std::vector<Ref<GameObject>>& pickups() const { return pickups_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // The "freeRoam" member of state dumps: the money collected so far and
  // every pickup of the visit ([x, y, z] and whether it still waits).
  static void RegisterDump();

  // 20 distinct spot numbers in random order, drawn as the map does: for each
  // place, draws from 0..19 until an unused value comes up.
  static std::vector<int> DrawSpotOrder();

 protected:
  // The map's fixed start pose and pickup range [min, max] per visit.
  virtual Vector3 StartPosition() const = 0;
  virtual float StartYaw() const = 0;
  virtual int MinPickups() const = 0;
  virtual int MaxPickups() const = 0;
  virtual const char* Name() const = 0;
  // Takes the per-scene singleton slot; false when another manager holds it.
  virtual bool ClaimInstance() = 0;

 private:
  void CreatePlayerCar();
  void Credit();

  int collectedMoney_ = 0;
  std::vector<Ref<GameObject>> pickups_;
};

}  // namespace orv
