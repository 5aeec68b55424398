#include "game/cameras/CamPivotController.h"  // IWYU pragma: export
