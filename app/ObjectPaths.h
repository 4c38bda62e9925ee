#pragma once
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

// The automation mode's object paths: names from the root joined by "/", where a name shared by
// siblings (or roots) is told apart by its place among them: the first stays "Name", the second is
// "Name[2]", the third "Name[3]". Siblings count whether active or not, so a path does not change
// when a sibling is switched off; objects on their way out do not count.
class ObjectPaths {
public:
    static std::string PathOf(const engine::GameObject& object);
    // The object at a path, active or not; null when there is none. A single name that is no root
    // finds the first active object of that name anywhere, as before paths were unique.
    static engine::GameObject* Find(std::string_view path);
};
