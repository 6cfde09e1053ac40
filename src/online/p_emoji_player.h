#pragma once
// Pops an emoji above a car for everybody in the room: the owner's call
// "RPCSpawnEmoji" (one byte, the emoji's number) runs on every copy of the
// car, the sender's own included. A number outside the emoji list shows
// nothing.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class GameObject;
class NetworkView;
struct RpcInfo;

class P_EmojiPlayer : public Component {
 public:
  static constexpr const char* kSpawnRpc = "RPCSpawnEmoji";
  static constexpr float kLifetime = 5.0f;

  Ref<GameObject> spawnPos;  // its local position is the emoji's offset
  bool isMine = false;
  Ref<NetworkView> view;
  Ref<GameObject> lastEmoji;

  // Every enabled emoji player.
  static const std::vector<P_EmojiPlayer*>& all();
  // The first enabled one on the local player's car; null when none.
  static P_EmojiPlayer* Local();

  // Shows it here outside a room; in a room, asks every copy of this car.
  void SpawnEmoji(int index);
  void RPCSpawnEmoji(const RpcInfo& info, uint8_t index);
  // Puts emoji `index` above this car, replacing the one shown; false for a
  // number outside the list.
  bool Show(int index);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace orv
