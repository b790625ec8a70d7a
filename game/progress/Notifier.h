#pragma once
// A list of listeners told of a change in code (the lives stock tells its counters). A listener may
// be tied to a component's life token: once that component is gone it is skipped and dropped, so a
// widget that never unsubscribes cannot be called after its end.
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <vector>

template <class... A>
class Notifier {
public:
    using Listener = std::function<void(A...)>;

    int Add(Listener listener) { return Push(std::move(listener), {}, false); }
    // Skipped and dropped once the owner of `life` is gone.
    int AddTied(Listener listener, const std::shared_ptr<zv::Life>& life) { return Push(std::move(listener), life, true); }
    void Remove(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.id = 0;
    }
    void Raise(A... args) {
        // Listeners added while raising wait for the next raise.
        size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (e.id == 0 || (e.tied && !(e.life && e.life->alive))) continue;
            Listener call = e.call; // the list may grow while it runs
            call(args...);
        }
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0 || (e.tied && !(e.life && e.life->alive)); });
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (e.id != 0 && !(e.tied && !(e.life && e.life->alive))) ++n;
        return n;
    }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        int id;
        Listener call;
        std::shared_ptr<zv::Life> life;
        bool tied;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
    int Push(Listener listener, std::shared_ptr<zv::Life> life, bool tied) {
        entries_.push_back({++lastId_, std::move(listener), std::move(life), tied});
        return lastId_;
    }
};
