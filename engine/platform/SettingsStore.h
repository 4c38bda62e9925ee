#pragma once
#include "engine/platform/SettingsDatabase.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Stored settings: integers and UTF-8 texts by key, kept in an SQLite database in the data folder.
// The database runs in WAL mode with synchronous=FULL, and every write is its own transaction, so a
// write that has returned survives a crash of the process and a power cut, and a write cut short leaves
// the previous value. Reads come from a copy held in memory, loaded when the store opens.
// The store holds its file exclusively while it is open: a second store on the same file, in this
// process or another, can neither read nor write it.
class SettingsStore {
public:
    static constexpr std::string_view kDefaultFileName = "settings.db";

    struct Entry {
        std::string key;
        bool isText = false;
        int intValue = 0;
        std::string textValue;
    };

    // Why changes are not reaching the settings file right now.
    enum class WriteProblem {
        None,
        // The file or its folder cannot be written (permissions, read-only storage).
        ReadOnly,
        // The storage is full.
        Full,
        // A write failed for another reason.
        Failed,
        // Another running program holds the file; this store never writes it.
        InUse,
        // The file could not be read at all; this store never writes it, so as not to replace what it holds.
        NotLoaded,
    };

    // Open or create the settings file in folder. Never fails, and writes one error line when something is
    // wrong:
    //  - a file that is not a database or is damaged is moved aside (renamed "<file>.corrupt-<time>") and a
    //    fresh one started;
    //  - a file that cannot be written is read without a lock where that is exact, and its settings are kept
    //    in memory (Problem() ReadOnly); every later write tries the file again and then stores all that
    //    changed meanwhile;
    //  - a file held by another program, or one that cannot be read at all, is left alone: the store starts
    //    empty, keeps its settings in memory and never writes the file (InUse, NotLoaded).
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

    // Keys whose stored value fails its checksum, could not be read or is too large to read. Such a key
    // reads as missing and its row is left as it is until the key is written, deleted or moved.
    bool IsDamaged(std::string_view key) const;
    std::vector<std::string> DamagedKeys() const;
    // Gives the value of `from`, damaged or not and exactly as stored, the key `to` (replacing what `to`
    // held); `from` is then missing. False when there was nothing to move.
    bool MoveKey(std::string_view from, std::string_view to);

    // False while changes reach memory only.
    bool IsPersistent() const;
    // The database file; empty for a store that never had one.
    const std::filesystem::path& FilePath() const;
    // None while writes reach the file (and always for a store made to live in memory).
    WriteProblem Problem() const;

private:
    struct Value {
        bool isText = false;
        int intValue = 0;
        std::string text;
    };
    // Whether this run has read what the file holds, which decides whether it may ever write it.
    enum class FileState { Read, Absent, NotRead };

    void OpenFile(const std::filesystem::path& file);
    void Take(std::vector<SettingsDatabase::Row>& rows);
    void Forget(std::string_view key);
    void Written(bool ok, std::string_view key);
    void Owe(std::string_view key);
    bool Reconnect();
    bool CatchUp();
    void Report(WriteProblem problem, const std::string& why);

    mutable std::mutex _mutex;
    std::map<std::string, Value, std::less<>> _values;
    // Damaged keys, with what is wrong with each.
    std::map<std::string, std::string, std::less<>> _damaged;
    std::unique_ptr<SettingsDatabase> _db;
    std::filesystem::path _file;
    FileState _fileState = FileState::Read;
    WriteProblem _problem = WriteProblem::None;
    // What the file has missed while writes failed.
    std::set<std::string, std::less<>> _owed;
    bool _owesClearAll = false;
};

} // namespace engine
