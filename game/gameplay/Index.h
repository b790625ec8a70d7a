#pragma once
// Data a designer tags an object with (pairs of twins, an order); no rule of the game reads it.
#include "engine/core/Fields.h"

class Index : public zv::Component {
public:
    int twins = 0;
    int index = 0;
    bool isUse = false;

    template <class B>
    static void Reflect(B& t) {
        t.Field("twins", &Index::twins).Field("index", &Index::index).Field("isUse", &Index::isUse);
    }
};
