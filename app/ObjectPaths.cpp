/*
 * Translates between objects and path texts. PathOf climbs from the object to its root, counting
 * namesakes among the siblings at each level; Find walks down from the roots, one segment at a
 * time. Both skip siblings that are being destroyed, so that their places agree.
 */
#include "app/ObjectPaths.h"

#include <charconv>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using Siblings = std::vector<std::shared_ptr<engine::GameObject>>;

const Siblings& SiblingsOf(const engine::GameObject& object, const engine::Engine& engine) {
    return object.parent() ? object.parent()->children() : engine.roots();
}

// "Name[3]" -> "Name", 3; a name without a place of 2 or more is itself, place 1.
std::pair<std::string_view, int> SplitPlace(std::string_view segment) {
    const size_t open = segment.rfind('[');
    // At least one character must stand between the brackets: "Slot[12]" gives "Slot" and 12,
    // while "Slot[]" stays a whole name.
    if (open == std::string_view::npos || segment.size() < open + 3 || segment.back() != ']') return {segment, 1};
    int place = 0;
    const char* begin = segment.data() + open + 1;
    const char* end = segment.data() + segment.size() - 1;
    const auto [ptr, ec] = std::from_chars(begin, end, place);
    // "Slot[1]" and "Slot[2x]" also stay whole names, which matches PathOf, where the first place
    // gets no suffix.
    if (ec != std::errc() || ptr != end || place < 2) return {segment, 1};
    return {segment.substr(0, open), place};
}

engine::GameObject* Nth(const Siblings& siblings, std::string_view name, int place) {
    int seen = 0;
    for (const auto& o : siblings)
        if (!o->IsDestroyPending() && o->name() == name && ++seen == place) return o.get();
    return nullptr;
}

engine::GameObject* Segment(const Siblings& siblings, std::string_view segment) {
    const auto [name, place] = SplitPlace(segment);
    // The place is tried first: "Slot[2]" means the second "Slot", and only without one the first
    // object named "Slot[2]".
    if (engine::GameObject* found = Nth(siblings, name, place)) return found;
    // An object may carry brackets in its own name.
    return place > 1 ? Nth(siblings, segment, 1) : nullptr;
}

} // namespace

std::string ObjectPaths::PathOf(const engine::GameObject& object) {
    const engine::Engine* engine = engine::Engine::Current();
    std::string path;
    for (const engine::GameObject* o = &object; o; o = o->parent()) {
        std::string segment = o->name();
        if (engine) {
            int place = 0;
            for (const auto& sibling : SiblingsOf(*o, *engine)) {
                // The object itself is counted even while it is being destroyed, so the loop still
                // reaches it and gives it a place.
                if (sibling->IsDestroyPending() && sibling.get() != o) continue;
                if (sibling->name() == o->name()) ++place;
                if (sibling.get() == o) break;
            }
            if (place > 1) segment += "[" + std::to_string(place) + "]";
        }
        path = path.empty() ? segment : segment + "/" + path;
    }
    return path;
}

engine::GameObject* ObjectPaths::Find(std::string_view path) {
    const engine::Engine* engine = engine::Engine::Current();
    if (!engine || path.empty()) return nullptr;
    const Siblings* level = &engine->roots();
    engine::GameObject* found = nullptr;
    // The bound includes the path's size, so a trailing slash yields one last empty segment,
    // looked up like any other name.
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash == std::string_view::npos ? path.size() - start : slash - start);
        found = Segment(*level, segment);
        if (!found) break;
        level = &found->children();
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // Only a single name gets this wider search; a longer path that fails at some step gives null.
    if (!found && path.find('/') == std::string_view::npos) return engine::GameObject::Find(path);
    return found;
}
