#pragma once
#include "engine/platform/SettingsDatabase.h"
#include "engine/platform/TextPieces.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// Stored settings: integers and UTF-8 texts by key, kept in an SQLite database in the data folder.
// The database runs in WAL mode with synchronous=FULL, and every commit is one transaction, so a commit
// survives a crash of the process and a power cut, and one cut short leaves the previous values. Reads come
// from a copy held in memory, loaded when the store opens.
// A store on a file writes behind: a change is made in memory at once (every read sees it) and one writer
// thread of the store commits all that changed since its last commit, so a caller never waits for the disk.
// A value overwritten while pending is skipped, never written after a newer one. Flush() waits for the
// commit; closing the store flushes. SetWriteBehind(false) makes every write commit before it returns.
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
    // The same, taking over the text instead of copying it (a saved game is large).
    void SetStringMoved(std::string_view key, std::string&& value);
    // The same for a text given as its pieces, which the store shares instead of copying: the writer thread
    // joins them, and a read joins them once when it first wants the whole text.
    void SetTextPieces(std::string_view key, TextPieces pieces);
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
    // None while writes reach the file (and always for a store made to live in memory). While writing behind,
    // this is what the last attempt to commit found.
    WriteProblem Problem() const;

    // Whether changes are committed by the writer thread (on for a store on a file) or by the call that makes
    // them. Turning it off waits for what is pending.
    void SetWriteBehind(bool on);
    bool WritesBehind() const;
    // Waits until every change made so far has been tried on the file: committed, or failed and reported
    // through Problem(). A change that failed before is tried once more. Returns at once when writing in place.
    void Flush();

    // Changes made since the store opened, the number of them that have reached the file, and the
    // transactions that took them there.
    struct Progress {
        uint64_t changes = 0;
        uint64_t committed = 0;
        uint64_t commits = 0;
    };
    Progress WriteProgress() const;
    // Called after every change of a text value, on the caller's thread and outside the store's lock, with the
    // key and the new text (for a log of saves); none when empty.
    using TextObserver = std::function<void(std::string_view key, const std::string& text)>;
    void SetTextObserver(TextObserver observer);

    // Keeps the writer thread from starting a commit until called with false or a flush, so that tests can
    // look at a store whose writes are pending.
    void HoldWritesForTesting(bool hold);

private:
    struct Value {
        bool isText = false;
        int intValue = 0;
        // Shared with the writer thread, which copies it into its transaction without holding the lock. For a
        // text given in pieces, null until Text() first joins them.
        mutable std::shared_ptr<const std::string> text;
        std::shared_ptr<const TextPieces> pieces;
        const std::string& Text() const;
    };
    // Whether this run has read what the file holds, which decides whether it may ever write it.
    enum class FileState { Read, Absent, NotRead };

    void OpenFile(const std::filesystem::path& file);
    void StartWriter();
    void Take(std::vector<SettingsDatabase::Row>& rows);
    void Forget(std::string_view key);
    void SetText(std::string_view key, Value value);
    void Changed(std::string_view key);
    void Written(bool ok, std::string_view key);
    void Owe(std::string_view key);
    bool Reconnect(WriteProblem& problem, std::string& why);
    bool CatchUp();
    bool Commit(bool clearAll, const std::vector<std::string>& deleted, const std::vector<SettingsDatabase::Row>& rows,
                WriteProblem& problem, std::string& why);
    void FlushLocked(std::unique_lock<std::mutex>& lock);
    void WriterLoop();
    bool Direct() const;
    void Report(WriteProblem problem, const std::string& why);

    // How often, and for how long after a commit, the writer looks for changes without being woken.
    static constexpr std::chrono::milliseconds kLingerPoll{4};
    static constexpr std::chrono::milliseconds kLingerFor{250};

    mutable std::mutex _mutex;
    // Held by whoever uses _db. Never waited for while holding _mutex, except by calls on the
    // owner's side that first made the writer idle.
    std::mutex _dbMutex;
    std::map<std::string, Value, std::less<>> _values;
    // Damaged keys, with what is wrong with each.
    std::map<std::string, std::string, std::less<>> _damaged;
    std::unique_ptr<SettingsDatabase> _db;
    std::filesystem::path _file;
    FileState _fileState = FileState::Read;
    WriteProblem _problem = WriteProblem::None;
    std::atomic<bool> _persistent = false;
    TextObserver _observer;
    // What the file has not taken yet (pending or failed), each key with the number of its last change.
    std::map<std::string, uint64_t, std::less<>> _owed;
    bool _owesClearAll = false;
    uint64_t _clearAllAt = 0;

    // The writer thread and its bookkeeping, all under _mutex.
    std::thread _writer;
    std::condition_variable _wake;
    std::condition_variable _tried;
    bool _writeBehind = false;
    // The writer waits to be woken (and not just for its next look at the changes).
    bool _writerAsleep = false;
    bool _stopping = false;
    bool _held = false;
    bool _retry = false;
    uint64_t _changes = 0;
    // Changes up to this number have been tried on the file; up to _committed, committed.
    uint64_t _attempted = 0;
    uint64_t _committed = 0;
    uint64_t _commits = 0;
};

} // namespace engine
