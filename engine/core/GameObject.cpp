/*
 * Implements the hierarchy node: ancestor walks for the effective state, component attachment,
 * message delivery, and lookups by name, path or tag. Creation, component registration and the
 * lifecycle calls that follow an activity change are handed to the engine. Creating an object or
 * attaching a component goes through Engine::Require, whereas the lookups, SetActive and the
 * destructor test Engine::Current and carry on without an engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Require().CreateObject(std::move(name), parent);
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Anything still holding a component must not reach a freed owner, and the engine must not
    // keep walking a component that goes with this object without having been torn down (one
    // attached under a parent that was already destroyed, for instance).
    Engine* engine = Engine::Current();
    for (auto& c : components_) {
        if (engine) engine->DropUnfinished(c.get());
        c->owner_ = nullptr;
    }
    // Children are held by shared pointers, so one held elsewhere can outlive its parent; with
    // parent_ cleared, its ancestor walks end at itself.
    for (auto& child : children_) child->parent_ = nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return !IsDestroyed();
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    // The effective state is taken before and after the flag flips. Under an inactive parent both
    // are false, so the flag changes but the engine is not called; the parent hears of the change
    // either way.
    const bool was = activeInHierarchy();
    active_ = active;
    const bool now = activeInHierarchy();
    if (was != now)
        if (Engine* e = Engine::Current()) e->OnActiveChanged(this, now);
    if (parent_ && !parent_->IsDestroyed()) parent_->NotifyChildrenChanged();
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    // The owner is set before the engine hears of the component, so that code run from
    // OnComponentAttached can already reach this object.
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    Engine::Require().OnComponentAttached(raw);
}

void GameObject::SendHierarchyMessage(void (Component::*message)()) {
    bool any = false;
    // A first pass lets an object with no receiver skip copying the vector.
    for (const auto& c : components_) any = any || (c->onEnableCalled_ && !c->IsDestroyPending());
    if (!any) return;
    const auto components = components_;  // a handler may add or remove components
    // The copy keeps a component alive even if an earlier handler removed it, so the state is
    // tested again before each call. A component added by a handler is not in the copy and misses
    // this message.
    for (const auto& c : components)
        if (c->onEnableCalled_ && !c->IsDestroyPending() && c->owner_ == this) ((*c).*message)();
}

GameObject* GameObject::Find(std::string_view path) {
    Engine* e = Engine::Current();
    if (!e || path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (slash == std::string_view::npos) {
        // A bare name matches any active object, searched depth-first from the roots.
        std::vector<GameObject*> stack;
        // Pushed in reverse so that the first root, and later the first child, is popped first.
        // Skipping an inactive object also skips everything below it.
        for (auto it = e->roots().rbegin(); it != e->roots().rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf() || o->IsDestroyPending()) continue;
            if (o->name() == first) return o;
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
        }
        return nullptr;
    }
    for (const auto& root : e->roots()) {
        if (root->name() != first || root->IsDestroyPending()) continue;
        // For "Canvas/Pool/Slot3" the root is "Canvas" and the transform searches for
        // "Pool/Slot3". Roots may share a name, so a miss moves on to the next one.
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    std::vector<GameObject*> stack;
    for (auto it = e->roots().rbegin(); it != e->roots().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->IsDestroyPending()) continue;
        if (o->tag() == tag) out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

bool GameObject::keepAlive() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->keepAlive_) return true;
    return false;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

} // namespace engine
