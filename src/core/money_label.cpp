#include "core/money_label.h"

#include "core/save_manager.h"
#include "core/utils.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace orv {

Text* MoneyLabel::Target() {
  if (!text) text = GetComponent<Text>();
  return text.get();
}

void MoneyLabel::OnEnable() {
  SaveManager::OnMoneyChanged.Add(this, &MoneyLabel::MoneyChanged);
  // A label that comes on later starts from the money as it stands.
  if (SaveManager* save = SaveManager::instance.get(); save && save->started())
    if (Text* t = Target()) t->text = Format::N0(save->PlayerMoney());
}

void MoneyLabel::OnDisable() {
  SaveManager::OnMoneyChanged.Remove(this, &MoneyLabel::MoneyChanged);
}

void MoneyLabel::MoneyChanged(int money, int before) {
  Text* t = Target();
  if (!t) return;
  t->text = Format::N0(money);
  if (money < before)
    Utils::MoneyTextAnimDown(t);
  else if (money > before)
    Utils::MoneyTextAnimUp(t);
}

}  // namespace orv
