#pragma once
// A point a hint path can check the drag against. Level maps accept one in OnDrag; no level of
// this game passes through check points yet.
#include "engine/core/Math.h"

class IHintCheckPoint {
public:
    virtual ~IHintCheckPoint() = default;
    virtual bool IsPassed() = 0;
    virtual zv::Vec3 GetPos() = 0;
};
