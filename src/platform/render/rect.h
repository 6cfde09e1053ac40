#pragma once
// The rectangle type is shared with the UI model.
#include "platform/core/rect.h"
