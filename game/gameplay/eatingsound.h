#pragma once
// A marker on the objects of the eating levels; it does nothing itself.
#include "engine/core/Fields.h"

class eatingsound : public zv::Component {
public:
    template <class B>
    static void Reflect(B&) {}
};
