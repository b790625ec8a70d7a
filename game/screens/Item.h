#pragma once
// The skins the shop offers: one record per skin, in button order, kept in a data asset.
#include "engine/core/Fields.h"

#include <string>
#include <vector>

// Skin id is shown by the character's skin named id + 1 ("1", "2", ...).
struct Item {
    int id = 0;
    int type = 0; // the family; 0 for skins
    bool isAds = false;
    int totalAds = 0;
    int price = 0;
    std::string icon, disableIcon;
    std::string name;

    template <class B>
    static void Reflect(B& t) {
        t.Field("id", &Item::id)
            .Field("type", &Item::type)
            .Field("isAds", &Item::isAds)
            .Field("totalAds", &Item::totalAds)
            .Field("price", &Item::price)
            .Field("icon", &Item::icon)
            .Field("disableIcon", &Item::disableIcon)
            .Field("name", &Item::name);
    }
};

struct ItemList {
    std::vector<Item> skinList;

    // The family's list (type 0: the skins); empty for an unknown family.
    const std::vector<Item>& Get(int type) const;
    // The item at position id of the family's list, or nullptr.
    const Item* Get(int id, int type) const;
    // The item whose id is id, or nullptr.
    const Item* Find(int id, int type) const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("skinList", &ItemList::skinList);
    }
};
