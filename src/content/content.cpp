#include "content/content.h"

namespace orv {

void RegisterContent() { RegisterDemoScene(); }

}  // namespace orv
