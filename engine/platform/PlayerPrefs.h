#pragma once
#include "engine/platform/TextPieces.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

// The game's stored settings: integers and texts by key that survive restarts.
// Texts are UTF-8. A missing integer reads as the default (0), a missing text as empty.
// Writes reach memory at once and the settings file a moment later (the store writes behind).
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, std::string_view value);
    // The same, taking over a large text instead of copying it.
    static void SetStringMoved(const std::string& key, std::string&& value);
    // The same for a text given as its pieces, which the store shares instead of copying.
    static void SetTextPieces(const std::string& key, TextPieces pieces);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Waits until the changes made so far have been tried on the settings file (SettingsStore::Flush).
    static void Flush();

    // The store the static calls use; the app or a test harness installs it. Until one is installed (or
    // after Use(nullptr)) the calls go to a process-wide in-memory store.
    static void Use(std::shared_ptr<SettingsStore> store);
    // The store in use; the reference is good until the next Use().
    static SettingsStore& Store();
};

} // namespace engine
