#include "game/localization/CallbackList.h"

#include <vector>

CallbackList::Id CallbackList::Add(Handler handler) {
    if (!handler) return kNoId;
    const Id id = ++_lastId;
    _handlers.emplace(id, std::make_shared<const Handler>(std::move(handler)));
    return id;
}

bool CallbackList::Remove(Id id) { return _handlers.erase(id) > 0; }

bool CallbackList::Contains(Id id) const { return _handlers.contains(id); }

void CallbackList::Invoke() {
    // Ids grow with every Add, so the ids present now are exactly the handlers of this run.
    std::vector<Id> ids;
    ids.reserve(_handlers.size());
    for (const auto& entry : _handlers) ids.push_back(entry.first);
    for (const Id id : ids) {
        const auto it = _handlers.find(id);
        if (it == _handlers.end()) continue;
        const std::shared_ptr<const Handler> handler = it->second;
        (*handler)();
    }
}

void CallbackList::Clear() { _handlers.clear(); }
