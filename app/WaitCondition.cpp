/*
 * Turns the text of a wait condition into one of three checks and tests it against the scene or
 * the stored settings. Parse picks the kind from the prefix and fills in the matching fields; with
 * neither prefix the whole text is an object path. Holds looks everything up afresh on each call,
 * so it can be asked again and again while the game runs. Now puts the current state into words
 * for a wait that did not succeed.
 */
#include "app/WaitCondition.h"

#include <charconv>

#include "app/ObjectPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/ui/Text.h"
#include "engine/platform/SettingsStore.h"

namespace {

// The space belongs to the prefix, so a path such as prefs/Item is still read as an object path.
constexpr std::string_view kPref = "pref ";
constexpr std::string_view kText = "text ";

// What the text widget at the path shows; nullopt when there is no active one.
std::optional<std::string> TextAt(const std::string& path) {
    const engine::GameObject* o = ObjectPaths::Find(path);
    if (!o || !o->activeInHierarchy() || o->IsDestroyPending()) return std::nullopt;
    const auto* text = o->GetComponent<engine::Text>();
    if (!text) return std::nullopt;
    return engine::Utf16To8(text->text());
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole text must be a number that fits an int: 12a, +5, a leading space and an overflowing
// value all give nullopt.
std::optional<int> ToInt(std::string_view text) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// The store reads a key of the other kind as the default given, so two defaults tell the kinds apart.
bool HoldsInteger(const engine::SettingsStore& settings, const std::string& key) {
    // A stored 7 reads as 7 both times, while a stored text reads as 0 and then as 1. A missing
    // key would look like a text too, so callers ask HasKey first.
    return settings.GetInt(key, 0) == settings.GetInt(key, 1);
}

} // namespace

std::optional<WaitCondition> WaitCondition::Parse(std::string_view text, std::string* error) {
    WaitCondition c;
    text = Trim(text);
    if (text.starts_with(kPref)) {
        const std::string_view assignment = Trim(text.substr(kPref.size()));
        // The first equals sign splits, so pref A=B=C has the key A and the value B=C. The value
        // may be empty, and spaces right after the sign stay part of it.
        const size_t equals = assignment.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            if (error) *error = "a pref condition reads pref KEY=VALUE";
            return std::nullopt;
        }
        c.pref_ = true;
        c.key_ = std::string(Trim(assignment.substr(0, equals)));
        c.value_ = std::string(assignment.substr(equals + 1));
        return c;
    }
    if (text.starts_with(kText)) {
        const std::string_view assignment = Trim(text.substr(kText.size()));
        const size_t equals = assignment.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            if (error) *error = "a text condition reads text PATH=VALUE";
            return std::nullopt;
        }
        c.text_ = true;
        c.path_ = std::string(Trim(assignment.substr(0, equals)));
        c.value_ = std::string(assignment.substr(equals + 1));
        return c;
    }
    if (text.empty()) {
        if (error) *error = "the condition is empty";
        return std::nullopt;
    }
    c.path_ = std::string(text);
    return c;
}

bool WaitCondition::Holds(const engine::SettingsStore& settings) const {
    // Without an active text widget TextAt gives nullopt, which equals no string, so even waiting
    // for an empty value needs the widget to be there.
    if (text_) return TextAt(path_) == value_;
    if (!pref_) {
        const engine::GameObject* o = ObjectPaths::Find(path_);
        return o && o->activeInHierarchy() && !o->IsDestroyPending();
    }
    if (!settings.HasKey(key_)) return false;
    if (!HoldsInteger(settings, key_)) return settings.GetString(key_) == value_;
    const auto wanted = ToInt(value_);
    return wanted && *wanted == settings.GetInt(key_);
}

std::string WaitCondition::Now(const engine::SettingsStore& settings) const {
    if (text_) {
        const auto shown = TextAt(path_);
        return shown ? path_ + " reads " + *shown : "there is no active text at " + path_;
    }
    // An object that is found is reported as inactive without another test, so the answer fits
    // only after Holds has returned false.
    if (!pref_) return ObjectPaths::Find(path_) ? path_ + " is inactive" : "there is no object at " + path_;
    if (!settings.HasKey(key_)) return key_ + " is not set";
    return key_ + " is " + (HoldsInteger(settings, key_) ? std::to_string(settings.GetInt(key_)) : settings.GetString(key_));
}
