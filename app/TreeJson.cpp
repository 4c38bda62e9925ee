/*
 * Writes the running scene as one flat JSON array, each parent ahead of its children.
 * TreeJson::Write starts WriteTree at each root; WriteTree drops inactive branches and hands the
 * rest to WriteObject, which writes the place and size first, then the component names, then the
 * widget fields through ComponentFields. They all write to the same JsonWriter, so a key must be
 * followed by exactly one value and the order of the calls is the order of the output.
 */
#include "app/TreeJson.h"

#include <cmath>
#include <cstdio>

#include "app/ObjectPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

using engine::JsonWriter;

// JSON has no NaN or infinity, so such values are written as 0. As for rounding, 0.12567 becomes
// 12.567, rounds to 13 and is written as 0.13.
void Number(JsonWriter& w, const char* key, float v) {
    w.Key(key);
    // Whole hundredths keep the answer short and stable.
    w.Double(std::isfinite(v) ? std::round(static_cast<double>(v) * 100.0) / 100.0 : 0.0);
}

// "#RRGGBBAA", each channel rounded to a byte.
void Colour(JsonWriter& w, const char* key, engine::Color c) {
    // Clamping comes first so that a channel fits two hex digits: 1.5 gives FF, and 0.5 gives
    // 127.5, which rounds to 128 and is written as 80.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(engine::Clamp01(v) * 255.f)); };
    char text[16] = {};
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    w.Key(key);
    w.String(text);
}

// The fields of one component type, written when the object has one. A widget that needs its own
// fields in the tree adds its block to ComponentFields.
template <class T>
void Block(JsonWriter& w, const engine::GameObject& o, void (*write)(JsonWriter&, const T&)) {
    if (const T* c = o.GetComponent<T>()) write(w, *c);
}

void GraphicFields(JsonWriter& w, const engine::Graphic& g) {
    Number(w, "alpha", g.DisplayColor().a);
}

void TextFields(JsonWriter& w, const engine::Text& text) {
    w.Key("text");
    engine::WriteJsonString(w, text.DisplayText());
    Colour(w, "textColor", text.DisplayColor());
}

void ImageFields(JsonWriter& w, const engine::Image& image) {
    if (image.sprite()) {
        w.Key("sprite");
        engine::WriteJsonString(w, image.sprite()->name());
    }
    if (image.type() == engine::Image::Type::Filled) Number(w, "fillAmount", image.fillAmount());
}

void ButtonFields(JsonWriter& w, const engine::Button& button) {
    w.Key("interactable");
    w.Bool(button.isActiveAndEnabled() && button.interactable());
}

void AnimatorFields(JsonWriter& w, const engine::Animator& animator) {
    w.Key("animator");
    w.StartObject();
    for (const auto& [parameter, value] : animator.Parameters()) {
        engine::WriteJsonString(w, parameter);
        w.Bool(value);
    }
    w.EndObject();
}

void BarFields(JsonWriter& w, const engine::Bar& bar) {
    Number(w, "barSize", bar.size());
    Number(w, "barValue", bar.value());
}

void ScrollViewFields(JsonWriter& w, const engine::ScrollView& scroll) {
    const engine::Vec2 at = scroll.contentPosition();
    Number(w, "contentX", at.x);
    Number(w, "contentY", at.y);
}

// The blocks write straight into the scene object's own JSON object, so a new block needs key
// names that neither the other blocks nor WriteObject use.
void ComponentFields(JsonWriter& w, const engine::GameObject& o) {
    Block<engine::Graphic>(w, o, &GraphicFields);
    Block<engine::Text>(w, o, &TextFields);
    Block<engine::Image>(w, o, &ImageFields);
    Block<engine::Button>(w, o, &ButtonFields);
    Block<engine::Animator>(w, o, &AnimatorFields);
    Block<engine::Bar>(w, o, &BarFields);
    Block<engine::ScrollView>(w, o, &ScrollViewFields);
}

void WriteObject(JsonWriter& w, const engine::GameObject& o) {
    w.StartObject();
    w.Key("path");
    engine::WriteJsonString(w, ObjectPaths::PathOf(o));
    w.Key("tag");
    engine::WriteJsonString(w, o.tag());
    const engine::Transform* t = o.transform();
    const engine::Vec3 p = t->position();
    const engine::Vec2 scale = t->lossyScale();
    // The rectangle's centre in the world: where a tap at this object lands.
    const engine::Vec2 min = t->RectMin();
    // RectMin is in the object's own space, so half the size is added before the transform: a
    // minimum of (-50, -20) and a size of 100 by 40 give the local point (0, 0).
    const engine::Vec2 centre = t->TransformPoint({min.x + t->size().x / 2.f, min.y + t->size().y / 2.f});
    Number(w, "x", p.x);
    Number(w, "y", p.y);
    Number(w, "centerX", centre.x);
    Number(w, "centerY", centre.y);
    // Width and height take the world scale, made positive for mirrored objects: 100 at a scale of
    // -0.5 is 50. The scale and rotation written below are the local ones.
    Number(w, "width", t->size().x * std::fabs(scale.x));
    Number(w, "height", t->size().y * std::fabs(scale.y));
    Number(w, "scaleX", t->localScale().x);
    Number(w, "scaleY", t->localScale().y);
    Number(w, "rotation", t->localRotationZ());

    w.Key("components");
    w.StartArray();
    for (const auto& c : o.components())
        if (!c->IsDestroyPending()) engine::WriteJsonString(w, c->TypeName());
    w.EndArray();

    ComponentFields(w, o);
    bool raycast = false;
    for (const auto* g : o.GetComponents<engine::Graphic>()) raycast = raycast || g->IsRaycastable();
    w.Key("raycastTarget");
    w.Bool(raycast);
    w.EndObject();
}

void WriteTree(JsonWriter& w, const engine::GameObject& o) {
    // Returning here leaves out the whole branch. Testing activeSelf is enough because the parents
    // were tested on the way down.
    if (!o.activeSelf() || o.IsDestroyPending()) return;
    WriteObject(w, o);
    for (const auto& child : o.children()) WriteTree(w, *child);
}

} // namespace

void TreeJson::Write(JsonWriter& w, const engine::Engine& engine) {
    w.StartArray();
    for (const auto& root : engine.roots()) WriteTree(w, *root);
    w.EndArray();
}
