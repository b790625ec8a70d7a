#pragma once
// One language's entries by identifier, for authoring tools and asset checks (the run-time service
// keeps RuntimeVocabularyEntry maps instead). Keeps the order entries were added in.
#include "game/localization/VocabularyEntry.h"

#include <string>
#include <unordered_map>
#include <vector>

class VocabularyEntryMap {
public:
    VocabularyEntryMap() = default;
    explicit VocabularyEntryMap(std::string language) : _language(std::move(language)) {}

    const std::string& Language() const { return _language; }
    void SetLanguage(std::string language) { _language = std::move(language); }

    // An identifier already present keeps its first entry; returns whether this one was added.
    bool Add(const VocabularyEntry& entry);
    // The entry, or nullptr with "Can not get vocabulary {0} in language {1}" logged.
    const VocabularyEntry* Get(const std::string& id) const;
    bool Contains(const std::string& id) const { return index_.count(id) > 0; }
    std::vector<std::string> IDs() const;
    int Count() const { return int(_dataCollection.size()); }

    std::vector<VocabularyEntry>::const_iterator begin() const { return _dataCollection.begin(); }
    std::vector<VocabularyEntry>::const_iterator end() const { return _dataCollection.end(); }

private:
    std::string _language;
    std::vector<VocabularyEntry> _dataCollection;
    std::unordered_map<std::string, size_t> index_;
};
