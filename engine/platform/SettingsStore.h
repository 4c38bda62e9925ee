#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Stored settings: integers and UTF-8 texts by key, kept in an SQLite database in the data folder.
// The database runs in WAL mode with synchronous=FULL, and every write is its own transaction, so a
// write that has returned survives a crash of the process and a power cut, and a write cut short leaves
// the previous value. Reads come from a copy held in memory, loaded when the store opens.
class SettingsStore {
public:
    static constexpr std::string_view kDefaultFileName = "settings.db";

    struct Entry {
        std::string key;
        bool isText = false;
        int intValue = 0;
        std::string textValue;
    };

    // Open or create the settings file in folder. Never fails: a file that cannot be opened or is not a
    // database is moved aside (renamed "<file>.corrupt-<time>") and a fresh one started; when no database can
    // be created at all the store keeps its settings in memory for this run. Either way one error line.
    static std::shared_ptr<SettingsStore> Open(const std::filesystem::path& folder,
                                               std::string_view fileName = kDefaultFileName);
    // Open the settings file in the data folder (DataFolder::Path()).
    static std::shared_ptr<SettingsStore> OpenInDataFolder();
    // Settings that live only as long as the store.
    static std::shared_ptr<SettingsStore> InMemory();

    // Only the factories above can make the tag; the constructor is public for make_shared.
    struct ConstructionTag {
        explicit ConstructionTag() = default;
    };
    explicit SettingsStore(ConstructionTag);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A missing key, or a key that holds a text, reads as defaultValue.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    // A missing key, or a key that holds an integer, reads as defaultValue.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every key with its value, in key order.
    std::vector<Entry> Entries() const;

    // False when the settings live in memory only.
    bool IsPersistent() const;
    // The database file; empty in memory.
    const std::filesystem::path& FilePath() const;

private:
    struct Value {
        bool isText = false;
        int intValue = 0;
        std::string text;
    };
    class Database;

    void Persist(bool ok, std::string_view what);

    mutable std::mutex _mutex;
    std::map<std::string, Value, std::less<>> _values;
    std::unique_ptr<Database> _db;
    std::filesystem::path _file;
    bool _writesFailing = false;
};

} // namespace engine
