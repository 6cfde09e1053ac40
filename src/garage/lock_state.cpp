#include "garage/lock_state.h"

#include <charconv>
#include <string>

#include "core/save_manager.h"
#include "garage/buy_something.h"
#include "garage/customize.h"
#include "platform/core/game_object.h"

namespace orv {

int LockState::ParseIndex(const std::string& name) {
  int value = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, value);
  return ec == std::errc() && ptr == end ? value : 0;
}

void LockState::OnEnable() {
  Customize::OnPartLockAction.Add(this, &LockState::Unlock);
  GameObject* button = gameObject()->parent();
  index = button ? ParseIndex(button->name) : 0;
  Init();
}

void LockState::OnDisable() { Customize::OnPartLockAction.Remove(this, &LockState::Unlock); }

void LockState::Init() {
  if (!IsDressingKind(thisPart)) return;
  const CarData& data = SaveManager::LiveCarData();
  bool owned = !data.carDatas.empty() && data.carDatas[0].IsOwned(thisPart, index);
  gameObject()->SetActive(!owned);
}

void LockState::Unlock(CarParts kind, int i) {
  if (kind == thisPart && i == index) gameObject()->SetActive(false);
}

}  // namespace orv
