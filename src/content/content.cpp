#include "content/content.h"

namespace orv {

void RegisterContent() {
  RegisterDemoScene();
  RegisterTestGroundScene();
}

}  // namespace orv
