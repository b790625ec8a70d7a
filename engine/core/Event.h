#pragma once
// Events wired in data: an ordered list of (target object, component type, method, argument)
// entries, plus listeners added in code. Raised in order; a destroyed target is skipped with a log line.
#include "engine/core/Fields.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {

class Event {
public:
    struct Entry {
        Ref<Object> target;
        std::string component; // type name; empty: the first component that has the method
        std::string method;
        Arg arg;
    };

    void Invoke() const;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void AddEntry(Entry e) { entries_.push_back(std::move(e)); }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Entry>& Entries() { return entries_; }
    size_t ListenerCount() const { return entries_.size() + listeners_.size(); }

private:
    std::vector<Entry> entries_;
    std::vector<std::function<void()>> listeners_;
};

// In a file: [{"target": "Content/Hand", "component": "LevelMap", "method": "Finish", "arg": 3}, ...]
// "arg" may be a number (int or float by the method's kind), a bool, a string, a path (for object
// arguments) or [x, y, z].
template <>
struct FieldTraits<Event> {
    static void Read(const Json& j, Event& v, ReadContext& ctx);
    static void Copy(const Event& s, Event& d, CopyContext& ctx);
};

} // namespace zv
