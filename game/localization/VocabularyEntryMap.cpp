/*
 * Stores entries in a vector in the order added, beside a hash map from identifier to vector
 * position, so a lookup needs no scan.
 */
#include "game/localization/VocabularyEntryMap.h"

#include "engine/core/Text.h"
#include "game/flow/MyDebug.h"

bool VocabularyEntryMap::Add(const VocabularyEntry& entry) {
    if (index_.count(entry.ID)) return false;
    // The size before the push is the new entry's position: 0 for the first.
    index_[entry.ID] = _dataCollection.size();
    _dataCollection.push_back(entry);
    return true;
}

const VocabularyEntry* VocabularyEntryMap::Get(const std::string& id) const {
    auto it = index_.find(id);
    if (it == index_.end()) {
        MyDebug::LogError(zv::Format("Can not get vocabulary {0} in language {1}", id, _language));
        return nullptr;
    }
    // Points into the vector; a later Add may reallocate it and leave the pointer dangling.
    return &_dataCollection[it->second];
}

std::vector<std::string> VocabularyEntryMap::IDs() const {
    std::vector<std::string> ids;
    ids.reserve(_dataCollection.size());
    for (auto& e : _dataCollection) ids.push_back(e.ID);
    return ids;
}
