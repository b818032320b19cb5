#pragma once

#include "support/Subscription.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace glyph {

// The observers of one object. An observer may end its own or another's
// subscription while it is being told; one that ended is not called again,
// not even by the notice in progress.
template <typename... Args> class ObserverList {
public:
    using Observer = std::function<void(Args...)>;

    ObserverList() = default;
    // A copy of the observed object is another object, which nobody
    // observes yet.
    ObserverList(const ObserverList&)
        : ObserverList()
    {
    }
    ObserverList& operator=(const ObserverList&) { return *this; }
    ~ObserverList() = default;

    [[nodiscard]] Subscription Add(Observer observer)
    {
        const std::uint64_t id = m_state->nextId++;
        m_state->entries.push_back({id, std::make_shared<Slot>(Slot{std::move(observer), true})});
        return Subscription([weak = std::weak_ptr<State>(m_state), id] {
            if (const auto state = weak.lock())
                state->Remove(id);
        });
    }

    void Notify(Args... args) const
    {
        if (m_state->entries.empty())
            return;
        // Taken before the first call, so that subscriptions ended or begun
        // by an observer do not disturb the loop.
        std::vector<std::shared_ptr<Slot>> toTell;
        toTell.reserve(m_state->entries.size());
        for (const Entry& entry : m_state->entries)
            toTell.push_back(entry.slot);
        for (const auto& slot : toTell) {
            if (slot->alive)
                slot->observer(args...);
        }
    }

private:
    struct Slot {
        Observer observer;
        bool alive;
    };
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Slot> slot;
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;

        void Remove(std::uint64_t id)
        {
            const auto found
                = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
            if (found == entries.end())
                return;
            found->slot->alive = false;
            entries.erase(found);
        }
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace glyph
