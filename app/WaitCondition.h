#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

// What `wait-for` waits for: an object path that becomes active, "pref KEY=VALUE", a stored
// setting that takes a value (compared as an integer when the setting holds one, else as text), or
// "text PATH=VALUE", an active text widget that shows the value.
class WaitCondition {
public:
    // Nullopt with *error set when the text is no condition.
    static std::optional<WaitCondition> Parse(std::string_view text, std::string* error);

    bool Holds(const engine::SettingsStore& settings) const;
    // What stands there now, for a wait that timed out ("CurrentCategory is Спорт").
    std::string Now(const engine::SettingsStore& settings) const;

private:
    std::string path_;
    std::string key_;
    std::string value_;
    bool pref_ = false;
    bool text_ = false;
};
