#include "garage/pop_up_map_lock.h"

#include "core/utils.h"
#include "garage/ui_manager.h"
#include "platform/core/ops.h"

namespace orv {

void PopUpMapLock::Close() {
  UIManager* ui = UIManager::instance.get();
  Utils::AlphaMenuOff(ui ? ui->blackBackground.get() : nullptr, GetComponent<RectTransform>());
}

void PopUpMapLock::RegisterOps() {
  Ops::Method<PopUpMapLock>("PopUpMapLock.Close", &PopUpMapLock::Close);
}

}  // namespace orv
