#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, scale, rotation and rectangle of a game object, and its place in the hierarchy.
// World coordinates are canvas units (origin at the canvas centre, y up). A transform's
// rectangle is `size`, placed so that `pivot` (0..1 in each axis) sits at its position.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    // Rotation about z, in degrees.
    float localRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) { localRotationZ_ = degrees; }
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vec2 lossyScale() const;

    Affine2 LocalMatrix() const;
    Affine2 LocalToWorld() const;
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }
    // The rectangle in local units: bottom-left corner and size.
    Vec2 RectMin() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y}; }
    bool ContainsWorldPoint(Vec2 world) const;

    // Hierarchy.
    Transform* parent() const;
    // Keeps the world position, scale and rotation when worldPositionStays is true.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path "a/b/c" below this transform; inactive ones included.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform* other) const;

private:
    static std::vector<std::shared_ptr<GameObject>>& SiblingList(GameObject* o);

    GameObject* owner_ = nullptr;
    Vec3 localPosition_{};
    Vec3 localScale_{1.f, 1.f, 1.f};
    float localRotationZ_ = 0.f;
    Vec2 size_{100.f, 100.f};
    Vec2 pivot_{0.5f, 0.5f};
};

} // namespace engine
