#pragma once

namespace engine {
class Component;
}

// The keep-alive rule shared by the managers that outlive scene changes: the first copy of a
// class keeps its object (and everything under it) across scene loads and sets the class's
// flag; every later copy removes itself, and only itself, when it is created.
class KeepAlive {
public:
    // Returns true when `self` is the kept copy, false when it has just destroyed itself.
    static bool Apply(bool& forDestroy, engine::Component* self);
};
