/*
 * Keeps a transform's rectangle, world placement and position in the object tree consistent with
 * one another. The anchored setters store offsets and derive localPosition_ and size_ from them;
 * the plain setters go the other way and recompute the offsets. A size or pivot change runs
 * through RectChanged, which lays out the children before any component hears of it. World values
 * are not cached: they are worked out through the parents on request. SetParent edits the child
 * lists and the engine's root list directly, so parent_ and the list entry must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 LerpVec(Vec2 a, Vec2 b, Vec2 t) { return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)}; }
} // namespace

// ---- rectangle and anchors ----------------------------------------------------------------

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    // The offset is derived again so that reference plus offset still equals the position;
    // otherwise the next change of the parent's rectangle would move the transform back.
    if (hasAnchors_) anchoredPosition_ = localPosition_.xy() - AnchorReference();
}

void Transform::SetSize(Vec2 s) {
    if (s == size_) return;
    size_ = s;
    // With anchors spanning 0 to 1 under a parent 200 wide, a width of 150 stores 150 - 200 = -50,
    // which later parent resizes reuse.
    if (hasAnchors_) sizeDelta_ = size_ - Scale(AnchorSpan(), ParentSize());
    RectChanged(true);
}

void Transform::SetPivot(Vec2 p) {
    if (p == pivot_) return;
    pivot_ = p;
    // The reference point slides with the pivot along a stretched axis; a point anchor keeps it.
    if (hasAnchors_) {
        const Vec2 xy = AnchorReference() + anchoredPosition_;
        localPosition_.x = xy.x;
        localPosition_.y = xy.y;
    }
    RectChanged(true);
}

// The getters run before hasAnchors_ is set, so on the first call the kept offsets are worked out
// from localPosition_ and size_.
void Transform::SetAnchors(Vec2 min, Vec2 max) { SetAnchorsAndOffsets(min, max, anchoredPosition(), sizeDelta()); }

void Transform::SetAnchorsAndOffsets(Vec2 min, Vec2 max, Vec2 anchoredPosition, Vec2 sizeDelta) {
    hasAnchors_ = true;
    anchorMin_ = min;
    anchorMax_ = max;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    ApplyOffsets(true);
}

Vec2 Transform::anchoredPosition() const {
    return hasAnchors_ ? anchoredPosition_ : localPosition_.xy() - AnchorReference();
}

void Transform::SetAnchoredPosition(Vec2 p) {
    const Vec2 xy = AnchorReference() + p;
    localPosition_.x = xy.x;
    localPosition_.y = xy.y;
    if (hasAnchors_) anchoredPosition_ = p;
}

// Until anchors are set both sit at the same default point, so their span is zero and the delta is
// the whole size.
Vec2 Transform::sizeDelta() const { return hasAnchors_ ? sizeDelta_ : size_; }

void Transform::SetSizeDelta(Vec2 d) {
    if (!hasAnchors_) {
        SetSize(d);
        return;
    }
    sizeDelta_ = d;
    ApplyOffsets(true);
}

Vec2 Transform::offsetMin() const { return anchoredPosition() - Scale(sizeDelta(), pivot_); }

Vec2 Transform::offsetMax() const { return anchoredPosition() + Scale(sizeDelta(), Vec2{1.f, 1.f} - pivot_); }

void Transform::SetOffsets(Vec2 min, Vec2 max) {
    const Vec2 delta = max - min;
    // The pivot lies the fraction pivot_ of the way from min to max, which makes this the inverse
    // of offsetMin() and offsetMax().
    SetAnchorsAndOffsets(anchorMin_, anchorMax_, min + Scale(delta, pivot_), delta);
}

void Transform::Stretch(RectOffset margins) {
    const Vec2 min{margins.left, margins.bottom};
    // Right and top margins point inward, hence the minus signs. With left 10, right 20 and a
    // centred pivot, min is 10, delta is -30 and the anchored position is 10 - 15 = -5. Under a
    // centred parent 200 wide that gives a width of 170, from -90 to 80.
    const Vec2 delta = Vec2{-margins.right, -margins.top} - min;
    SetAnchorsAndOffsets({0.f, 0.f}, {1.f, 1.f}, min + Scale(delta, pivot_), delta);
}

void Transform::AnchorAt(Vec2 anchor, Vec2 anchoredPosition) {
    // Coinciding anchors span nothing, so passing size_ as the delta keeps the size.
    SetAnchorsAndOffsets(anchor, anchor, anchoredPosition, size_);
}

Vec2 Transform::ParentSize() const {
    const Transform* p = parent();
    return p ? p->size_ : Vec2{};
}

Vec2 Transform::AnchorReference() const {
    const Transform* p = parent();
    if (!p) return {};
    // The pivot picks the point between the two anchors. For a centred parent 200 wide, anchors 0
    // and 1 and a pivot of 0.25, it is -100 + 0.25 * 200 = -50.
    return p->RectMin() + Scale(LerpVec(anchorMin_, anchorMax_, pivot_), p->size_);
}

void Transform::SyncOffsets() {
    if (!hasAnchors_) return;
    anchoredPosition_ = localPosition_.xy() - AnchorReference();
    sizeDelta_ = size_ - Scale(AnchorSpan(), ParentSize());
}

void Transform::ApplyOffsets(bool tellParent) {
    if (!hasAnchors_) return;
    const Vec2 xy = AnchorReference() + anchoredPosition_;
    localPosition_.x = xy.x;
    localPosition_.y = xy.y;
    const Vec2 size = Scale(AnchorSpan(), ParentSize()) + sizeDelta_;
    // A mere move ends here: children are measured from this pivot, so nothing below them shifts.
    // This also ends the walk down at transforms whose size stayed the same.
    if (size == size_) return;
    size_ = size;
    RectChanged(tellParent);
}

// Children go first, so the components notified next see a finished layout below them. On the way
// down tellParent is false, so a parent whose own change started the walk is not notified by each
// child it resized.
void Transform::RectChanged(bool tellParent) {
    const auto children = owner_->children_;  // a handler may change the hierarchy
    for (const auto& child : children) child->transform()->OnParentRectChanged();
    owner_->NotifyRectChanged();
    if (tellParent)
        if (GameObject* p = owner_->parent_; p && !p->IsDestroyed()) p->NotifyChildRectChanged();
}

// ---- placement ------------------------------------------------------------------------------

Affine2 Transform::LocalMatrix() const {
    return Affine2::TRS(localPosition_.xy(), localRotationZ_, {localScale_.x, localScale_.y});
}

Affine2 Transform::LocalToWorld() const {
    const Transform* p = parent();
    return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    const Vec2 w = p->LocalToWorld().Apply(localPosition_.xy());
    // Depth just adds up along the chain, untouched by the parents' 2D matrix; SetPosition
    // subtracts it the same way.
    return {w.x, w.y, p->position().z + localPosition_.z};
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    const Vec2 l = p->LocalToWorld().Inverse().Apply(world.xy());
    SetLocalPosition({l.x, l.y, world.z - p->position().z});
}

float Transform::rotationZ() const {
    const Transform* p = parent();
    return p ? p->rotationZ() + localRotationZ_ : localRotationZ_;
}

void Transform::SetRotationZ(float worldDegrees) {
    const Transform* p = parent();
    localRotationZ_ = p ? worldDegrees - p->rotationZ() : worldDegrees;
}

Vec2 Transform::lossyScale() const {
    const Transform* p = parent();
    const Vec2 ps = p ? p->lossyScale() : Vec2{1.f, 1.f};
    return {ps.x * localScale_.x, ps.y * localScale_.y};
}

bool Transform::ContainsWorldPoint(Vec2 world) const {
    const Affine2 m = LocalToWorld();
    // A zero scale here or on an ancestor flattens the rectangle and leaves the matrix without an
    // inverse, so no point counts as inside.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    const Vec2 local = m.Inverse().Apply(world);
    const Vec2 lo = RectMin();
    return local.x >= lo.x && local.x <= lo.x + size_.x && local.y >= lo.y && local.y <= lo.y + size_.y;
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = owner_;
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (target == self->parent_) return;
    // A parent cannot move under its own descendant.
    if (newParent && newParent->IsChildOf(this)) return;

    // These must be read before the relink below, because they are computed through the current
    // parent.
    const Vec3 worldPos = position();
    const float worldRot = rotationZ();
    const Vec2 worldScale = lossyScale();
    const bool wasActive = self->activeInHierarchy();

    // The list entry erased below may be the last owner, so keep holds the object until the new
    // list has it. oldParent likewise stays in memory until it has been notified.
    std::shared_ptr<GameObject> keep = std::static_pointer_cast<GameObject>(self->shared_from_this());
    std::shared_ptr<GameObject> oldParent;
    if (self->parent_) oldParent = std::static_pointer_cast<GameObject>(self->parent_->shared_from_this());
    Engine& engine = Engine::Require();
    auto& fromList = self->parent_ ? self->parent_->children_ : engine.roots_;
    fromList.erase(std::remove(fromList.begin(), fromList.end(), keep), fromList.end());
    self->parent_ = target;
    if (target) {
        target->children_.push_back(keep);
    } else {
        engine.roots_.push_back(keep);
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotationZ(worldRot);
        const Vec2 ps = newParent ? newParent->lossyScale() : Vec2{1.f, 1.f};
        // A world scale of 2 under a parent scaled by 4 becomes 0.5 locally. A zero parent scale
        // cannot be divided out, so the local scale is left alone.
        localScale_.x = ps.x != 0.f ? worldScale.x / ps.x : localScale_.x;
        localScale_.y = ps.y != 0.f ? worldScale.y / ps.y : localScale_.y;
    }
    // Anchors: the world placement kept gives new offsets; otherwise the offsets are kept and
    // the rectangle follows the new parent's.
    if (worldPositionStays) {
        SyncOffsets();
    } else {
        ApplyOffsets(true);
    }
    const bool nowActive = self->activeInHierarchy();
    if (wasActive != nowActive) engine.OnActiveChanged(self, nowActive);
    if (GameObject* old = oldParent.get(); old && !old->IsDestroyed()) old->NotifyChildrenChanged();
    if (target && !target->IsDestroyed()) target->NotifyChildrenChanged();
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return owner_->children_[static_cast<size_t>(index)]->transform();
}

std::vector<std::shared_ptr<GameObject>>& Transform::SiblingList(GameObject* o) {
    return o->parent_ ? o->parent_->children_ : Engine::Require().roots_;
}

int Transform::GetSiblingIndex() const {
    const auto& list = SiblingList(owner_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(owner_);
    const int current = GetSiblingIndex();
    if (current < 0) return;
    auto keep = list[static_cast<size_t>(current)];
    list.erase(list.begin() + current);
    // The index counts places after the removal: in A, B, C, D, moving A to 2 gives B, C, A, D.
    // Values out of range land at the nearest end.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, keep);
    if (clamped != current && owner_->parent_) owner_->parent_->NotifyChildrenChanged();
}

// The full count is one past the end once this object is taken out, and the clamp in
// SetSiblingIndex brings it back to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList(owner_).size())); }

// Each step takes the first living child whose name matches and never goes back, so with two
// children named "a", "a/b" searches only the first. An empty path gives null, and a trailing
// slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->owner_->children_)
            if (!child->IsDestroyed() && child->name() == part) {
                next = child->transform();
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// A transform counts as its own child here, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

} // namespace engine
