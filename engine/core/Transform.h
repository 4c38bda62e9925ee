#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, scale, rotation and rectangle of a game object, and its place in the hierarchy.
// World coordinates are canvas units (origin at the canvas centre, y up). A transform's
// rectangle is `size`, placed so that `pivot` (0..1 in each axis) sits at its position; its local
// frame has the pivot at the origin, so a child's localPosition is measured from its parent's pivot.
//
// Anchors (as in Unity's RectTransform) tie the rectangle to the parent's rectangle. anchorMin and
// anchorMax are fractions (0..1 in each axis) of the parent's rectangle; in the parent's local frame
//   reference        = parent.RectMin() + lerp(anchorMin, anchorMax, pivot) * parent.size()
//   localPosition.xy = reference + anchoredPosition
//   size             = (anchorMax - anchorMin) * parent.size() + sizeDelta
// (for a root there is no parent rectangle: reference 0, parent size 0). With the default centre
// anchors (0.5, 0.5) under a parent whose pivot is centred, the reference is 0: anchoredPosition is
// localPosition and sizeDelta is size. The rule holds at every moment, whichever side was set last.
//
// What a change of the parent's rectangle (its size or pivot) keeps depends on whether anchors were
// set. A transform whose anchors were never set (the default) keeps localPosition and size, as every
// transform always has; one whose anchors were set keeps anchoredPosition and sizeDelta, so it stays
// at its place relative to the parent's edges or centre and stretched anchors follow the parent's
// size. The laid-out values are applied at once, down the hierarchy, so localPosition() and size()
// always answer them.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    // Rotation about z, in degrees.
    float localRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) { localRotationZ_ = degrees; }
    // The rectangle's size; the pivot stays in place (an anchored transform's sizeDelta follows).
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    // Keeps localPosition (or, when anchored, anchoredPosition and sizeDelta); the rectangle moves.
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p);

    // Anchors: (0.5, 0.5) each until set. Setting them keeps anchoredPosition and sizeDelta.
    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 a) { SetAnchors(a, anchorMax_); }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 a) { SetAnchors(anchorMin_, a); }
    void SetAnchors(Vec2 min, Vec2 max);
    // Whether anchors were set, so that the parent's rectangle changes keep anchoredPosition and sizeDelta.
    bool hasAnchors() const { return hasAnchors_; }
    // The pivot's offset from the anchor reference point (see above); setting it moves only this transform.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // The size minus the anchors' span of the parent's size.
    Vec2 sizeDelta() const;
    void SetSizeDelta(Vec2 d);
    // Corners relative to their anchors: the lower-left corner from the lower-left anchor and the
    // upper-right corner from the upper-right anchor (Unity's offsetMin and offsetMax).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsets(Vec2 min, Vec2 max);
    // Anchors at the parent's corners (0,0)-(1,1) and the rectangle inset from the parent's edges by `margins`.
    void Stretch(RectOffset margins = {});
    // Anchors at one point of the parent's rectangle (0..1 in each axis), the pivot `anchoredPosition`
    // from it; the size is kept.
    void AnchorAt(Vec2 anchor, Vec2 anchoredPosition = {});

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
    // Keeps the world position, scale and rotation when worldPositionStays is true (an anchored
    // transform then gets new offsets; otherwise it keeps its offsets and follows the new parent).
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

    // The parent's size (zero for a root).
    Vec2 ParentSize() const;
    // The anchor reference point in the parent's local frame.
    Vec2 AnchorReference() const;
    Vec2 AnchorSpan() const { return anchorMax_ - anchorMin_; }
    // An anchored transform's offsets from its current localPosition and size.
    void SyncOffsets();
    // An anchored transform's localPosition and size from its offsets; tells of a new size.
    void ApplyOffsets(bool tellParent);
    // Called on each child when this rectangle changed.
    void OnParentRectChanged() { ApplyOffsets(false); }
    void SetAnchorsAndOffsets(Vec2 min, Vec2 max, Vec2 anchoredPosition, Vec2 sizeDelta);
    // This rectangle changed: children re-apply their anchors, then the components hear of it.
    void RectChanged(bool tellParent);

    GameObject* owner_ = nullptr;
    Vec3 localPosition_{};
    Vec3 localScale_{1.f, 1.f, 1.f};
    float localRotationZ_ = 0.f;
    Vec2 size_{100.f, 100.f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    bool hasAnchors_ = false;
    // Kept in step with localPosition_ and size_ while hasAnchors_.
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.f, 100.f};
};

} // namespace engine
