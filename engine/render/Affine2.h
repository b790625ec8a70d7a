#pragma once
// The renderer draws with the scene's 2D affine map (engine/core/Transform.h). On screen, y points
// down, so a positive rotation turns clockwise there.
#include "engine/core/Transform.h"
