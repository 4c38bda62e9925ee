#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <climits>
#include <ctime>
#include <sqlite3.h>
#include <system_error>

namespace engine {
namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

constexpr int kKindInt = 0;
constexpr int kKindText = 1;

// Errors that say the file itself is unusable, as opposed to the disk or another process getting in the
// way for now (busy, locked, out of memory, I/O error, disk full), where the file must be left alone.
bool FileIsUnusable(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_FORMAT:
    case SQLITE_RANGE:
        return true;
    default:
        return false;
    }
}

std::string Quoted(const std::filesystem::path& path) {
    // Built piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) about "\"" + string.
    std::string out = path.string();
    out.insert(out.begin(), '"');
    out.push_back('"');
    return out;
}

std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".corrupt-" + stamp;
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

} // namespace

class SettingsStore::Database {
public:
    // Open or create file and load its rows into values. On failure returns null with *code set.
    static std::unique_ptr<Database> Open(const std::filesystem::path& file, std::map<std::string, Value, std::less<>>& values,
                                          std::string& error, int& code) {
        auto db = std::make_unique<Database>();
        sqlite3* raw = nullptr;
        code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db->_connection.reset(raw);
        if (code != SQLITE_OK) return db->Fail(error, code);
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, 2000);
        // FULL rather than NORMAL: in WAL mode NORMAL may lose the last commits on a power cut.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
            if ((code = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return db->Fail(error, code);
        if (!db->QuickCheck(error, code)) return nullptr;
        code = sqlite3_exec(raw,
                            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                            "int_value INTEGER, text_value TEXT)",
                            nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return db->Fail(error, code);
        if (!db->Prepare(db->_putInt, "INSERT OR REPLACE INTO settings(key, kind, int_value, text_value) "
                                      "VALUES(?1, 0, ?2, NULL)", error, code) ||
            !db->Prepare(db->_putText, "INSERT OR REPLACE INTO settings(key, kind, int_value, text_value) "
                                       "VALUES(?1, 1, NULL, ?2)", error, code) ||
            !db->Prepare(db->_delete, "DELETE FROM settings WHERE key = ?1", error, code) ||
            !db->Prepare(db->_deleteAll, "DELETE FROM settings", error, code))
            return nullptr;
        std::map<std::string, Value, std::less<>> loaded;
        if (!db->Load(loaded, error, code)) return nullptr;
        values = std::move(loaded);
        return db;
    }

    bool PutInt(std::string_view key, int value) {
        BindKey(_putInt.get(), key);
        sqlite3_bind_int(_putInt.get(), 2, value);
        return Run(_putInt.get());
    }

    bool PutText(std::string_view key, std::string_view text) {
        BindKey(_putText.get(), key);
        sqlite3_bind_text64(_putText.get(), 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        return Run(_putText.get());
    }

    bool Delete(std::string_view key) {
        BindKey(_delete.get(), key);
        return Run(_delete.get());
    }

    bool DeleteAll() { return Run(_deleteAll.get()); }

    std::string LastError() const { return sqlite3_errmsg(_connection.get()); }

private:
    std::nullptr_t Fail(std::string& error, int code) {
        error = _connection ? sqlite3_errmsg(_connection.get()) : sqlite3_errstr(code);
        return nullptr;
    }

    bool Prepare(Statement& statement, const char* sql, std::string& error, int& code) {
        sqlite3_stmt* raw = nullptr;
        code = sqlite3_prepare_v3(_connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        if (code == SQLITE_OK) return true;
        Fail(error, code);
        return false;
    }

    // A damaged page can hide behind a valid header; quick_check reads every page once.
    bool QuickCheck(std::string& error, int& code) {
        Statement check;
        if (!Prepare(check, "PRAGMA quick_check(1)", error, code)) return false;
        code = sqlite3_step(check.get());
        if (code != SQLITE_ROW) {
            Fail(error, code);
            return false;
        }
        const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (result && std::string_view(result) == "ok") return true;
        code = SQLITE_CORRUPT;
        // The report spans lines ("*** in database main ***\nPage 2: ..."); the log wants one.
        std::string report = result ? result : "no result";
        for (char& c : report)
            if (c == '\n') c = ' ';
        error = "damaged database: " + report;
        return false;
    }

    bool Load(std::map<std::string, Value, std::less<>>& values, std::string& error, int& code) {
        Statement select;
        if (!Prepare(select, "SELECT key, kind, int_value, text_value FROM settings", error, code)) return false;
        int skipped = 0;
        while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.get();
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
            const int kind = sqlite3_column_int(row, 1);
            if (kind == kKindInt && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
                const sqlite3_int64 n = sqlite3_column_int64(row, 2);
                if (n >= INT_MIN && n <= INT_MAX) {
                    values[std::move(key)] = Value{false, static_cast<int>(n), {}};
                    continue;
                }
            } else if (kind == kKindText && sqlite3_column_type(row, 3) != SQLITE_NULL) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 3));
                values[std::move(key)] =
                    Value{true, 0, std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 3)))};
                continue;
            }
            ++skipped;
        }
        if (code != SQLITE_DONE) {
            Fail(error, code);
            return false;
        }
        code = SQLITE_OK;
        if (skipped > 0)
            Log::Error("Settings: ignored " + std::to_string(skipped) + " stored values of an unknown form");
        return true;
    }

    void BindKey(sqlite3_stmt* statement, std::string_view key) {
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    // One statement outside any explicit transaction: SQLite commits it as a transaction of its own.
    bool Run(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    }

    // Declared first so that it is closed after the statements are finalised.
    Connection _connection;
    Statement _putInt;
    Statement _putText;
    Statement _delete;
    Statement _deleteAll;
};

SettingsStore::SettingsStore(ConstructionTag) {}
SettingsStore::~SettingsStore() = default;

std::shared_ptr<SettingsStore> SettingsStore::InMemory() { return std::make_shared<SettingsStore>(ConstructionTag{}); }

std::shared_ptr<SettingsStore> SettingsStore::OpenInDataFolder() { return Open(DataFolder::Path()); }

std::shared_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& folder, std::string_view fileName) {
    auto store = InMemory();
    const char* const memoryNote = "; settings are kept in memory for this run";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_directory(folder)) {
            Log::Error("Settings: cannot create the folder " + Quoted(folder) + " (" +
                       (ec ? ec.message() : std::string("a file is in the way")) + ")" + memoryNote);
            return store;
        }
    }

    const std::filesystem::path file = folder / std::filesystem::path(fileName);
    std::string error;
    int code = SQLITE_OK;
    store->_db = Database::Open(file, store->_values, error, code);
    if (store->_db) {
        store->_file = file;
        return store;
    }

    const bool present = std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
    if (!present || !FileIsUnusable(code)) {
        Log::Error("Settings: cannot open " + Quoted(file) + " (" + error + ")" + memoryNote);
        return store;
    }

    const std::filesystem::path aside = AsideName(file);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::Error("Settings file " + Quoted(file) + " could not be opened (" + error + ") nor moved aside (" +
                   ec.message() + ")" + memoryNote);
        return store;
    }
    // A write-ahead log left beside the old file must not be replayed into the new one.
    for (const char* sidecar : {"-wal", "-journal"}) {
        const std::filesystem::path from = file.string() + sidecar;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside.string() + sidecar, ec);
    }
    std::filesystem::remove(file.string() + "-shm", ec);

    std::string freshError;
    store->_db = Database::Open(file, store->_values, freshError, code);
    if (!store->_db) {
        store->_values.clear();
        Log::Error("Settings file " + Quoted(file) + " could not be opened (" + error + "); moved it to " +
                   Quoted(aside) + ", but no new settings file could be created (" + freshError + ")" + memoryNote);
        return store;
    }
    store->_file = file;
    Log::Error("Settings file " + Quoted(file) + " could not be opened (" + error + "); moved it to " + Quoted(aside) +
               " and started fresh settings");
    return store;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    return it != _values.end() && !it->second.isText ? it->second.intValue : defaultValue;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(_mutex);
    _values.insert_or_assign(std::string(key), Value{false, value, {}});
    if (_db) Persist(_db->PutInt(key, value), key);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    return it != _values.end() && it->second.isText ? it->second.text : std::string(defaultValue);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(_mutex);
    _values.insert_or_assign(std::string(key), Value{true, 0, std::string(value)});
    if (_db) Persist(_db->PutText(key, value), key);
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _values.find(key) != _values.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    if (_db) Persist(_db->Delete(key), key);
}

void SettingsStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _values.clear();
    if (_db) Persist(_db->DeleteAll(), "all keys");
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
    std::lock_guard lock(_mutex);
    std::vector<Entry> out;
    out.reserve(_values.size());
    for (const auto& [key, value] : _values) out.push_back(Entry{key, value.isText, value.intValue, value.text});
    return out;
}

bool SettingsStore::IsPersistent() const { return _db != nullptr; }

const std::filesystem::path& SettingsStore::FilePath() const { return _file; }

// The value stays in memory either way, so the run goes on consistently; only the first failure of a
// streak is logged so that a full disk does not flood the log.
void SettingsStore::Persist(bool ok, std::string_view what) {
    if (ok) {
        if (_writesFailing) Log::Info("Settings: writes to " + Quoted(_file) + " work again");
        _writesFailing = false;
        return;
    }
    if (!_writesFailing)
        Log::Error("Settings: could not store \"" + std::string(what) + "\" in " + Quoted(_file) + " (" +
                   _db->LastError() + "); changes from now on may be lost at exit");
    _writesFailing = true;
}

} // namespace engine
