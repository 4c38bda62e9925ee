#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite side of the stored settings: one connection to the settings file, the rows it holds and
// the writes to it. SettingsStore decides what to do when it fails.
class SettingsDatabase {
public:
    struct Row {
        std::string key;
        bool isText = false;
        int intValue = 0;
        std::string text;
        // Set when the stored checksum does not match, the value could not be read or is over
        // kMaxValueBytes; `damage` then says which, and the value is not to be trusted (or is empty).
        bool damaged = false;
        std::string damage;
    };

    // Values longer than this are not read into memory: far above any saved game, far below what
    // would exhaust it.
    static constexpr int kMaxValueBytes = 16 * 1024 * 1024;

    // What a failure says about the file and what may be done with it.
    enum class Failure {
        None,
        // Not a database or damaged: the only case where the file may be moved aside.
        Damaged,
        // Another connection holds the file (a second running copy of the program).
        InUse,
        // The file or its folder cannot be written (permissions, read-only storage).
        ReadOnly,
        Full,
        // Anything else: the file must be left alone.
        Other,
    };

    struct Error {
        Failure kind = Failure::None;
        std::string message;
    };

    enum class Mode {
        // The normal connection: an exclusive lock for its whole life, so no other connection can read or
        // write the file while it is open.
        ReadWrite,
        // A look at the file without any lock or side file, for storage that cannot be written. Only
        // exact when no write-ahead log holds commits, which the caller checks.
        Snapshot,
    };

    // Opens file (never following a symbolic link) and reads every row into rows. Null on failure, with
    // error saying why. A damaged file (error Damaged) still leaves in rows whatever could be read of it.
    // Each row carries a checksum of its key and value; a row written before checksums is taken as it is.
    static std::unique_ptr<SettingsDatabase> Open(const std::filesystem::path& file, Mode mode,
                                                  std::vector<Row>& rows, Error& error);

    // Only Open makes one; public for make_unique.
    SettingsDatabase() = default;
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Each write is one transaction; false when it did not commit (LastError says why).
    bool PutInt(std::string_view key, int value);
    bool PutText(std::string_view key, std::string_view text);
    bool Delete(std::string_view key);
    bool DeleteAll();
    // Everything a store owes the file after failed writes, in one transaction: every row is cleared first
    // when clearAll is set, then the deleted keys go and the rows are written.
    bool CatchUp(bool clearAll, const std::vector<std::string>& deleted, const std::vector<Row>& rows);
    // Gives the row of `from` the key `to`, replacing any row there: a sound one with `value` (what it holds),
    // a damaged one (value null) exactly as stored.
    bool MoveKey(std::string_view from, std::string_view to, const Row* value);
    // Writes rows read from another file as they were, each damaged one with a checksum that stays wrong.
    bool PutSalvaged(const std::vector<Row>& rows);

    const Error& LastError() const;

    // Makes every following write fail as if the storage reported `kind` (Full, ReadOnly or Other), until
    // called with Failure::None. For tests of the paths that a full or read-only disk takes.
    static void InjectWriteFailureForTesting(Failure kind);

    // How an SQLite result code is read.
    static Failure Classify(int code);

private:
    struct Statements;

    bool Prepare(sqlite3_stmt*& statement, const char* sql);
    bool Step(sqlite3_stmt* statement);
    bool Exec(const char* sql);
    bool Fail(int code);
    bool QuickCheck();
    bool Migrate(bool writable);
    bool Load(std::vector<Row>& rows, bool salvage);
    bool KeyOf(long long id, std::string& key);
    bool Put(const Row& row, bool keepDamage);

    sqlite3* _connection = nullptr;
    std::unique_ptr<Statements> _statements;
    Error _error;
    bool _hasChecksums = true;
};

} // namespace engine
