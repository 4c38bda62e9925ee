#include "engine/platform/PlayerPrefs.h"

#include "engine/platform/SettingsStore.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct PrefsState {
    std::mutex mutex;
    std::shared_ptr<SettingsStore> installed;
    // Used until a store is installed, so that early or stray calls never crash.
    std::shared_ptr<SettingsStore> fallback = SettingsStore::InMemory();
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// A counted reference, so that a store replaced by Use() in the middle of a call stays alive for it.
std::shared_ptr<SettingsStore> Current() {
    std::lock_guard lock(State().mutex);
    return State().installed ? State().installed : State().fallback;
}

} // namespace

void PlayerPrefs::Use(std::shared_ptr<SettingsStore> store) {
    std::lock_guard lock(State().mutex);
    State().installed = std::move(store);
}

SettingsStore& PlayerPrefs::Store() {
    std::lock_guard lock(State().mutex);
    return State().installed ? *State().installed : *State().fallback;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Current()->GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Current()->SetInt(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Current()->GetString(key, defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, std::string_view value) { Current()->SetString(key, value); }
void PlayerPrefs::SetStringMoved(const std::string& key, std::string&& value) {
    Current()->SetStringMoved(key, std::move(value));
}
void PlayerPrefs::SetTextPieces(const std::string& key, TextPieces pieces) {
    Current()->SetTextPieces(key, std::move(pieces));
}
bool PlayerPrefs::HasKey(const std::string& key) { return Current()->HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Current()->DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Current()->DeleteAll(); }
void PlayerPrefs::Flush() { Current()->Flush(); }

} // namespace engine
