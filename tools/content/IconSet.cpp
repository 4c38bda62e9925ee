/*
 * Reads an icon set's JSON into one map and renders single entries of it as SVG documents. Icons
 * and aliases share that map and are told apart by an empty or filled parent. Parse does not check
 * that a parent exists; a broken or looping chain shows up only when Svg walks it. Svg first
 * settles the box and the total flips and turns along the chain, then builds the transforms and
 * wraps the icon's body in them.
 */
#include "tools/content/IconSet.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/platform/FileIo.h"
#include "engine/platform/Json.h"

namespace {

// Deeper alias chains than this are taken for a loop.
constexpr int kMaxAliasDepth = 16;

// A missing field and one of the wrong type both come back unset, so Svg can tell "not given",
// which falls through to the parent, from a real 0.
std::optional<double> NumberField(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsNumber()) return std::nullopt;
    return it->value.GetDouble();
}

bool BoolField(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

std::string StringField(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Numbers as SVG wants them: no exponent, no trailing zeros.
std::string Num(double value) {
    // Values next to zero are replaced by 0.0. This also catches negative zero, which Svg produces
    // when it negates a box edge at 0 and which would print as "-0".
    std::ostringstream out;
    out.precision(10);
    out << (std::abs(value) < 1e-12 ? 0.0 : value);
    return out.str();
}

} // namespace

std::optional<IconSet> IconSet::Load(const std::filesystem::path& file, std::string* error) {
    const std::optional<std::string> text = engine::FileIo::ReadText(file);
    if (!text) {
        if (error) *error = file.string() + ": missing or unreadable";
        return std::nullopt;
    }
    std::string why;
    std::optional<IconSet> set = Parse(*text, &why);
    if (!set && error) *error = file.string() + ": " + why;
    return set;
}

std::optional<IconSet> IconSet::Parse(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<IconSet> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    rapidjson::Document doc;
    if (!engine::ParseJson(json, doc)) return fail("not JSON (" + engine::LastJsonError() + ")");
    if (!doc.IsObject()) return fail("not an icon set (the root is not an object)");
    const auto icons = doc.FindMember("icons");
    if (icons == doc.MemberEnd() || !icons->value.IsObject()) return fail("not an icon set (no \"icons\" object)");

    IconSet set;
    set._prefix = StringField(doc, "prefix");
    // The set's size applies to icons that give none along their chain; without one in the file
    // either, the box is 16 by 16.
    set._width = NumberField(doc, "width").value_or(16);
    set._height = NumberField(doc, "height").value_or(16);

    auto readEntry = [](const rapidjson::Value& value, Entry& entry) {
        entry.left = NumberField(value, "left");
        entry.top = NumberField(value, "top");
        entry.width = NumberField(value, "width");
        entry.height = NumberField(value, "height");
        // Counted in quarter turns, as Svg uses it: 1 is 90 degrees, 2 is 180.
        entry.rotate = static_cast<int>(NumberField(value, "rotate").value_or(0));
        entry.hFlip = BoolField(value, "hFlip");
        entry.vFlip = BoolField(value, "vFlip");
    };
    for (const auto& member : icons->value.GetObject()) {
        if (!member.value.IsObject()) continue;
        Entry entry;
        readEntry(member.value, entry);
        entry.body = StringField(member.value, "body");
        set._entries.emplace(member.name.GetString(), std::move(entry));
    }
    const auto aliases = doc.FindMember("aliases");
    if (aliases != doc.MemberEnd() && aliases->value.IsObject()) {
        for (const auto& member : aliases->value.GetObject()) {
            if (!member.value.IsObject()) continue;
            Entry entry;
            readEntry(member.value, entry);
            entry.parent = StringField(member.value, "parent");
            // An empty parent marks an icon, so an alias without one would pass for an icon with
            // no body. It is dropped instead.
            if (entry.parent.empty()) continue;
            // emplace keeps an entry that is already there, so an icon wins over an alias of the
            // same name because the icons are read first.
            set._entries.emplace(member.name.GetString(), std::move(entry));
        }
    }
    return set;
}

bool IconSet::Has(std::string_view name) const { return Svg(name).has_value(); }

std::optional<std::string> IconSet::Svg(std::string_view name) const {
    // Walk from the alias to its icon; the nearest value of a box field wins, flips and turns add up.
    std::optional<double> left, top, width, height;
    int rotate = 0;
    bool hFlip = false;
    bool vFlip = false;
    const Entry* entry = nullptr;
    std::string_view current = name;
    for (int depth = 0;; ++depth) {
        // Depth 0 is the name asked for, so at most 16 aliases followed by their icon get through;
        // a loop ends here as well.
        if (depth > kMaxAliasDepth) return std::nullopt;
        const auto it = _entries.find(current);
        if (it == _entries.end()) return std::nullopt;
        entry = &it->second;
        if (!left) left = entry->left;
        if (!top) top = entry->top;
        if (!width) width = entry->width;
        if (!height) height = entry->height;
        rotate += entry->rotate;
        hFlip = hFlip != entry->hFlip;
        vFlip = vFlip != entry->vFlip;
        if (entry->parent.empty()) break;
        // The view points at a string inside _entries, which does not change during this call, so
        // it stays valid for the next lookup.
        current = entry->parent;
    }

    double boxLeft = left.value_or(0);
    double boxTop = top.value_or(0);
    double boxWidth = width.value_or(_width);
    double boxHeight = height.value_or(_height);
    if (boxWidth <= 0 || boxHeight <= 0) return std::nullopt;

    // The same steps as Iconify's own renderer, so that a flipped or turned alias looks as it does there.
    std::vector<std::string> transforms;
    // Flipping both ways equals half a turn, so that case only adds two quarter turns and needs no
    // scale.
    if (hFlip) {
        if (vFlip) {
            rotate += 2;
        } else {
            // The mirror sends x to minus x, and the shift brings the box back to start at 0. With
            // left 2 and width 20 the shift is 22: the edge at 2 lands on 20 and the edge at 22
            // lands on 0. The top edge is shifted to 0 as well, which is why both offsets are
            // cleared below.
            transforms.push_back("translate(" + Num(boxWidth + boxLeft) + " " + Num(-boxTop) + ")");
            transforms.push_back("scale(-1 1)");
            boxTop = boxLeft = 0;
        }
    } else if (vFlip) {
        transforms.push_back("translate(" + Num(-boxLeft) + " " + Num(boxHeight + boxTop) + ")");
        transforms.push_back("scale(1 -1)");
        boxTop = boxLeft = 0;
    }
    // The remainder keeps the sign of a negative number in C++, so 4 is added before the second
    // remainder: -1 becomes 3, and 5 becomes 1.
    rotate = ((rotate % 4) + 4) % 4;
    // SVG applies the rightmost transform first, so the turn is inserted at the front to act after
    // the flip. The centre is chosen so that the turned box starts at the old top and left,
    // swapped: a 20 by 10 box at 0,0 turns about 5,5 and then fills 10 by 20 from 0,0.
    if (rotate == 1) {
        const double c = boxHeight / 2 + boxTop;
        transforms.insert(transforms.begin(), "rotate(90 " + Num(c) + " " + Num(c) + ")");
    } else if (rotate == 2) {
        transforms.insert(transforms.begin(), "rotate(180 " + Num(boxWidth / 2 + boxLeft) + " " +
                                                  Num(boxHeight / 2 + boxTop) + ")");
    } else if (rotate == 3) {
        // Turning the other way needs half the width instead of half the height to land on the
        // same swapped box.
        const double c = boxWidth / 2 + boxLeft;
        transforms.insert(transforms.begin(), "rotate(-90 " + Num(c) + " " + Num(c) + ")");
    }
    // A quarter turn either way exchanges the axes, so the view box must follow or the picture
    // would be cut off. Half a turn about the centre leaves the box as it is.
    if (rotate % 2 == 1) {
        std::swap(boxLeft, boxTop);
        std::swap(boxWidth, boxHeight);
    }

    // The walk stopped at the entry without a parent, so this is the icon's body even when an
    // alias was asked for.
    std::string body = entry->body;
    if (!transforms.empty()) {
        std::string joined;
        for (const std::string& t : transforms) joined += (joined.empty() ? "" : " ") + t;
        body = "<g transform=\"" + joined + "\">" + body + "</g>";
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           Num(boxWidth) + "\" height=\"" + Num(boxHeight) + "\" viewBox=\"" + Num(boxLeft) + " " + Num(boxTop) +
           " " + Num(boxWidth) + " " + Num(boxHeight) + "\">" + body + "</svg>";
}
