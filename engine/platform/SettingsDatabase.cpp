#include "engine/platform/SettingsDatabase.h"

#include "engine/core/Log.h"

#include <atomic>
#include <climits>
#include <sqlite3.h>

namespace engine {
namespace {

constexpr int kKindInt = 0;
constexpr int kKindText = 1;
// Long enough for a copy that is just closing; a copy that keeps running holds the file for good.
constexpr int kBusyTimeoutMs = 500;

std::atomic<SettingsDatabase::Failure> gInjectedWriteFailure{SettingsDatabase::Failure::None};

int CodeOf(SettingsDatabase::Failure kind) {
    switch (kind) {
    case SettingsDatabase::Failure::Full: return SQLITE_FULL;
    case SettingsDatabase::Failure::ReadOnly: return SQLITE_READONLY;
    default: return SQLITE_IOERR_WRITE;
    }
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

} // namespace

struct SettingsDatabase::Statements {
    sqlite3_stmt* putInt = nullptr;
    sqlite3_stmt* putText = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Statements() {
        for (sqlite3_stmt* statement : {putInt, putText, remove, removeAll}) sqlite3_finalize(statement);
    }
};

SettingsDatabase::~SettingsDatabase() {
    _statements.reset();
    // Closing checkpoints the write-ahead log into the file and removes it.
    if (_connection) sqlite3_close_v2(_connection);
}

SettingsDatabase::Failure SettingsDatabase::Classify(int code) {
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return Failure::None;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Failure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Failure::InUse;
    case SQLITE_FULL:
        return Failure::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
        return Failure::ReadOnly;
    case SQLITE_IOERR:
        // A file opened read-only (no write permission) cannot take the exclusive lock.
        return code == SQLITE_IOERR_LOCK ? Failure::ReadOnly : Failure::Other;
    default:
        return Failure::Other;
    }
}

void SettingsDatabase::InjectWriteFailureForTesting(Failure kind) { gInjectedWriteFailure = kind; }

std::unique_ptr<SettingsDatabase> SettingsDatabase::Open(const std::filesystem::path& file, Mode mode,
                                                         std::vector<Row>& rows, Error& error) {
    auto db = std::make_unique<SettingsDatabase>();
    db->_statements = std::make_unique<Statements>();
    const auto fail = [&db, &error]() -> std::unique_ptr<SettingsDatabase> {
        error = db->_error;
        return nullptr;
    };
    int code = SQLITE_OK;
    if (mode == Mode::ReadWrite) {
        code = sqlite3_open_v2(file.c_str(), &db->_connection,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    } else {
        // immutable: no lock, no -wal or -shm opened or created; the caller has made sure no log holds commits.
        char* uri = sqlite3_mprintf("file:%s?mode=ro&immutable=1", file.c_str());
        code = uri ? sqlite3_open_v2(uri, &db->_connection,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr)
                   : SQLITE_NOMEM;
        sqlite3_free(uri);
    }
    if (code != SQLITE_OK) {
        db->Fail(code);
        return fail();
    }
    sqlite3_extended_result_codes(db->_connection, 1);
    sqlite3_busy_timeout(db->_connection, kBusyTimeoutMs);
    if (mode == Mode::ReadWrite) {
        // Exclusive locking before WAL: the log index then lives in this process's memory, with no -shm
        // file to map (a mapped file that cannot grow kills the process with SIGBUS), and a second
        // connection, in this process or another, is refused instead of sharing the file.
        // FULL rather than NORMAL: in WAL mode NORMAL may lose the last commits on a power cut.
        for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
            if (!db->Exec(sql)) return fail();
    }
    if (!db->QuickCheck()) return fail();
    if (mode == Mode::ReadWrite) {
        if (!db->Exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "int_value INTEGER, text_value TEXT)"))
            return fail();
        Statements& s = *db->_statements;
        if (!db->Prepare(s.putInt, "INSERT OR REPLACE INTO settings(key, kind, int_value, text_value) "
                                   "VALUES(?1, 0, ?2, NULL)") ||
            !db->Prepare(s.putText, "INSERT OR REPLACE INTO settings(key, kind, int_value, text_value) "
                                    "VALUES(?1, 1, NULL, ?2)") ||
            !db->Prepare(s.remove, "DELETE FROM settings WHERE key = ?1") ||
            !db->Prepare(s.removeAll, "DELETE FROM settings"))
            return fail();
    }
    std::vector<Row> loaded;
    if (!db->Load(loaded)) return fail();
    rows = std::move(loaded);
    return db;
}

bool SettingsDatabase::PutInt(std::string_view key, int value) {
    BindText(_statements->putInt, 1, key);
    sqlite3_bind_int(_statements->putInt, 2, value);
    return Step(_statements->putInt);
}

bool SettingsDatabase::PutText(std::string_view key, std::string_view text) {
    BindText(_statements->putText, 1, key);
    BindText(_statements->putText, 2, text);
    return Step(_statements->putText);
}

bool SettingsDatabase::Delete(std::string_view key) {
    BindText(_statements->remove, 1, key);
    return Step(_statements->remove);
}

bool SettingsDatabase::DeleteAll() { return Step(_statements->removeAll); }

bool SettingsDatabase::CatchUp(bool clearAll, const std::vector<std::string>& deleted, const std::vector<Row>& rows) {
    if (!_statements->putInt) return Fail(SQLITE_READONLY);
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = !clearAll || DeleteAll();
    for (const std::string& key : deleted)
        if (ok) ok = Delete(key);
    for (const Row& row : rows)
        if (ok) ok = row.isText ? PutText(row.key, row.text) : PutInt(row.key, row.intValue);
    if (ok && Exec("COMMIT")) return true;
    const Error failure = _error;
    sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
    _error = failure;
    return false;
}

const SettingsDatabase::Error& SettingsDatabase::LastError() const { return _error; }

bool SettingsDatabase::Fail(int code) {
    _error.kind = Classify(code);
    if (_error.kind == Failure::None) _error.kind = Failure::Other;
    const char* message = _connection ? sqlite3_errmsg(_connection) : nullptr;
    // errmsg can lag behind a code that did not come from a call on this connection.
    _error.message = message && sqlite3_errcode(_connection) == code ? message : sqlite3_errstr(code);
    return false;
}

bool SettingsDatabase::Prepare(sqlite3_stmt*& statement, const char* sql) {
    const int code = sqlite3_prepare_v3(_connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return code == SQLITE_OK || Fail(code);
}

bool SettingsDatabase::Exec(const char* sql) {
    const int code = sqlite3_exec(_connection, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK || Fail(code);
}

// One statement outside an explicit transaction is committed as a transaction of its own.
bool SettingsDatabase::Step(sqlite3_stmt* statement) {
    const Failure injected = gInjectedWriteFailure;
    const int code = injected != Failure::None ? CodeOf(injected) : sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE || Fail(code);
}

// A damaged page can hide behind a valid header; quick_check reads every page of the b-trees once.
bool SettingsDatabase::QuickCheck() {
    sqlite3_stmt* check = nullptr;
    if (!Prepare(check, "PRAGMA quick_check(1)")) return false;
    const int code = sqlite3_step(check);
    const auto* result = code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
    std::string report = result ? result : "";
    sqlite3_finalize(check);
    if (code != SQLITE_ROW) return Fail(code);
    if (report == "ok") return true;
    // The report spans lines ("*** in database main ***\nPage 2: ..."); the log wants one.
    for (char& c : report)
        if (c == '\n') c = ' ';
    _error = {Failure::Damaged, "damaged database: " + report};
    return false;
}

bool SettingsDatabase::Load(std::vector<Row>& rows) {
    sqlite3_stmt* select = nullptr;
    // A fresh snapshot of an empty file has no table yet: nothing to read.
    if (!Prepare(select, "SELECT key, kind, int_value, text_value FROM settings")) {
        const bool noTable = sqlite3_errcode(_connection) == SQLITE_ERROR && !_statements->putInt;
        if (noTable) _error = {};
        return noTable;
    }
    int skipped = 0;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        Row row{std::string(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)))};
        const int kind = sqlite3_column_int(select, 1);
        if (kind == kKindInt && sqlite3_column_type(select, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 n = sqlite3_column_int64(select, 2);
            if (n >= INT_MIN && n <= INT_MAX) {
                row.intValue = static_cast<int>(n);
                rows.push_back(std::move(row));
                continue;
            }
        } else if (kind == kKindText && sqlite3_column_type(select, 3) != SQLITE_NULL) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 3));
            row.isText = true;
            row.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 3)));
            rows.push_back(std::move(row));
            continue;
        }
        ++skipped;
    }
    sqlite3_finalize(select);
    if (code != SQLITE_DONE) return Fail(code);
    if (skipped > 0) Log::Error("Settings: ignored " + std::to_string(skipped) + " stored values of an unknown form");
    return true;
}

} // namespace engine
