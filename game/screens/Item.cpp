/*
 * Looks items up by list position or by their own id, giving nullptr when there is none.
 */
#include "game/screens/Item.h"

const std::vector<Item>& ItemList::Get(int type) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<Item> none;
    return type == 0 ? skinList : none;
}

const Item* ItemList::Get(int id, int type) const {
    const auto& list = Get(type);
    return id >= 0 && id < int(list.size()) ? &list[id] : nullptr;
}

const Item* ItemList::Find(int id, int type) const {
    for (const auto& item : Get(type))
        if (item.id == id) return &item;
    return nullptr;
}
