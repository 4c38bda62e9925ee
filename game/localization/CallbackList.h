#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// An ordered list of parameterless handlers, each removed by the id that Add gave it.
// Handlers run in the order they were added. The list may change while it runs: a handler
// removed before its turn does not run, and one added during a run waits for the next run.
class CallbackList {
public:
    using Handler = std::function<void()>;
    using Id = std::uint64_t;
    // Never handed out by Add, so a holder can use it for "not registered".
    static constexpr Id kNoId = 0;

    // An empty handler is not stored and gets kNoId.
    Id Add(Handler handler);
    // False when the id is unknown (already removed, or never added).
    bool Remove(Id id);
    bool Contains(Id id) const;
    void Invoke();
    void Clear();
    std::size_t Count() const { return _handlers.size(); }

private:
    // Shared so that a handler which removes itself mid-call is not destroyed while it runs.
    std::map<Id, std::shared_ptr<const Handler>> _handlers = {};
    Id _lastId = kNoId;
};
