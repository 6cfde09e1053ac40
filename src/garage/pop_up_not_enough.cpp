#include "garage/pop_up_not_enough.h"

#include "core/utils.h"
#include "garage/customize.h"
#include "garage/ui_manager.h"
#include "platform/core/ops.h"

namespace orv {

void PopUpNotEnough::Close() {
  if (UIManager* ui = UIManager::instance.get())
    Utils::AlphaMenuOff(ui->blackBackground, ui->notEnoughPopUp);
}

void PopUpNotEnough::Rent() {
  Close();
  if (Customize* c = Customize::instance.get()) c->RentPart();
}

void PopUpNotEnough::RegisterOps() {
  Ops::Method<PopUpNotEnough>("PopUpNotEnough.Close", &PopUpNotEnough::Close);
  Ops::Method<PopUpNotEnough>("PopUpNotEnough.Rent", &PopUpNotEnough::Rent);
}

}  // namespace orv
