#include "online/p_emoji_player.h"

#include <algorithm>
#include <string>

#include "online/p_emoji_db.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/netobj/network_objects.h"
#include "platform/netobj/network_view.h"

namespace orv {

namespace {
std::vector<P_EmojiPlayer*>& List() {
  static std::vector<P_EmojiPlayer*> list;
  return list;
}
}  // namespace

const std::vector<P_EmojiPlayer*>& P_EmojiPlayer::all() { return List(); }

P_EmojiPlayer* P_EmojiPlayer::Local() {
  for (P_EmojiPlayer* p : List()) {
    NetworkView* v = p->view ? p->view.get() : p->GetComponent<NetworkView>();
    if (!v || v->isMine()) return p;
  }
  return nullptr;
}

void P_EmojiPlayer::Awake() {
  view = GetComponent<NetworkView>();
  if (NetworkView* v = view.get()) v->AddRpc(kSpawnRpc, this, &P_EmojiPlayer::RPCSpawnEmoji);
}

void P_EmojiPlayer::Start() {
  view = GetComponent<NetworkView>();
  isMine = !view || view->isMine();
}

void P_EmojiPlayer::OnEnable() { List().push_back(this); }
void P_EmojiPlayer::OnDisable() { std::erase(List(), this); }

void P_EmojiPlayer::SpawnEmoji(int index) {
  NetworkView* v = view.get();
  if (!v || !v->objects().client().inRoom()) {
    Show(index);
    return;
  }
  if (index < 0 || index > 255) return;
  v->Rpc(kSpawnRpc, net::RpcTarget::All, {net::NetValue(static_cast<uint8_t>(index))});
}

void P_EmojiPlayer::RPCSpawnEmoji(const RpcInfo& info, uint8_t index) {
  // Only the car's owner pops emojis above it.
  if (view && info.sender != view->ownerActor()) return;
  if (!Show(index))
    Debug::Log("emoji " + std::to_string(index) + " from actor " + std::to_string(info.sender) +
               " is not in the list; dropped");
}

bool P_EmojiPlayer::Show(int index) {
  const P_EmojiItem* item = P_EmojiDB::Find(index);
  if (!item || !item->emoji) return false;
  if (GameObject* old = lastEmoji.get()) Destroy(old);
  GameObject* e = Instantiate(item->emoji, gameObject());
  if (!e) return false;
  e->transform().SetLocalPosition({0, 0, 0});
  e->transform().SetLocalRotation(Quaternion::identity());
  e->SetActive(true);
  Destroy(e, kLifetime);
  if (GameObject* at = spawnPos.get())
    e->transform().SetLocalPosition(e->transform().localPosition() +
                                    at->transform().localPosition());
  lastEmoji = e;
  return true;
}

}  // namespace orv
