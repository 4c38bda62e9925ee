#include "engine/platform/SettingsDatabase.h"

#include "engine/core/Log.h"
#include "engine/platform/Checksum.h"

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

// Over the key, the kind and the value, so that a damaged key or a kind turned the other way shows too.
sqlite3_int64 RowChecksum(std::string_view key, bool isText, int intValue, std::string_view text) {
    const uint64_t seed = Checksum::Of(key, isText ? kKindText : kKindInt);
    const std::string number = std::to_string(intValue);
    return static_cast<sqlite3_int64>(Checksum::Of(isText ? text : std::string_view(number), seed));
}

// The largest value SQLite itself can hold, for the one statement that must carry an oversized row as a
// whole (moving it aside).
constexpr int kSqliteMaxLength = 1000000000;

} // namespace

struct SettingsDatabase::Statements {
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* move = nullptr;
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* row = nullptr;

    ~Statements() {
        for (sqlite3_stmt* statement : {put, remove, removeAll, move, keys, row}) sqlite3_finalize(statement);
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
    sqlite3_limit(db->_connection, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    const bool intact = db->QuickCheck();
    const Error damage = db->_error;
    if (intact && mode == Mode::ReadWrite) {
        if (!db->Exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "int_value INTEGER, text_value TEXT, checksum INTEGER)") ||
            !db->Migrate(true))
            return fail();
        Statements& s = *db->_statements;
        if (!db->Prepare(s.put, "INSERT OR REPLACE INTO settings(key, kind, int_value, text_value, checksum) "
                                "VALUES(?1, ?2, ?3, ?4, ?5)") ||
            !db->Prepare(s.remove, "DELETE FROM settings WHERE key = ?1") ||
            !db->Prepare(s.removeAll, "DELETE FROM settings") ||
            !db->Prepare(s.move, "UPDATE OR REPLACE settings SET key = ?2, checksum = coalesce(?3, checksum) "
                                 "WHERE key = ?1"))
            return fail();
    } else if (intact && !db->Migrate(false)) {
        return fail();
    }
    // A damaged file is still read as far as it goes, so that what survived can be carried over.
    std::vector<Row> loaded;
    const bool read = db->Load(loaded, !intact);
    rows = std::move(loaded);
    if (!intact) {
        db->_error = damage;
        return fail();
    }
    if (!read) return fail();
    return db;
}

bool SettingsDatabase::PutInt(std::string_view key, int value) {
    return Put(Row{std::string(key), false, value, {}}, false);
}

bool SettingsDatabase::PutText(std::string_view key, std::string_view text) {
    sqlite3_stmt* put = _statements->put;
    if (!put) return Fail(SQLITE_READONLY);
    BindText(put, 1, key);
    sqlite3_bind_int(put, 2, kKindText);
    sqlite3_bind_null(put, 3);
    BindText(put, 4, text);
    sqlite3_bind_int64(put, 5, RowChecksum(key, true, 0, text));
    return Step(put);
}

bool SettingsDatabase::Put(const Row& row, bool keepDamage) {
    sqlite3_stmt* put = _statements->put;
    if (!put) return Fail(SQLITE_READONLY);
    if (row.isText && !keepDamage) return PutText(row.key, row.text);
    BindText(put, 1, row.key);
    sqlite3_bind_int(put, 2, row.isText ? kKindText : kKindInt);
    if (row.isText) {
        sqlite3_bind_null(put, 3);
        BindText(put, 4, row.text);
    } else {
        sqlite3_bind_int(put, 3, row.intValue);
        sqlite3_bind_null(put, 4);
    }
    const sqlite3_int64 sum = RowChecksum(row.key, row.isText, row.intValue, row.text);
    // The complement can never match, so a damaged row carried over stays marked as damaged.
    sqlite3_bind_int64(put, 5, keepDamage && row.damaged ? ~sum : sum);
    return Step(put);
}

bool SettingsDatabase::Delete(std::string_view key) {
    if (!_statements->remove) return Fail(SQLITE_READONLY);
    BindText(_statements->remove, 1, key);
    return Step(_statements->remove);
}

bool SettingsDatabase::DeleteAll() {
    if (!_statements->removeAll) return Fail(SQLITE_READONLY);
    return Step(_statements->removeAll);
}

bool SettingsDatabase::MoveKey(std::string_view from, std::string_view to, const Row* value) {
    if (!_statements->move) return Fail(SQLITE_READONLY);
    BindText(_statements->move, 1, from);
    BindText(_statements->move, 2, to);
    // The checksum covers the key: a sound value gets the one of its new key, a damaged one keeps its own,
    // which cannot match there either.
    if (value) sqlite3_bind_int64(_statements->move, 3, RowChecksum(to, value->isText, value->intValue, value->text));
    sqlite3_limit(_connection, SQLITE_LIMIT_LENGTH, kSqliteMaxLength);
    const bool moved = Step(_statements->move);
    sqlite3_limit(_connection, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    return moved;
}

bool SettingsDatabase::PutSalvaged(const std::vector<Row>& rows) {
    if (!_statements->put) return Fail(SQLITE_READONLY);
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (const Row& row : rows) {
        // A row that could not be read at all has nothing to carry.
        const bool unread = row.damaged && !row.isText && row.intValue == 0;
        if (ok && !unread) ok = Put(row, true);
    }
    if (ok && Exec("COMMIT")) return true;
    const Error failure = _error;
    sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
    _error = failure;
    return false;
}

bool SettingsDatabase::CatchUp(bool clearAll, const std::vector<std::string>& deleted, const std::vector<Row>& rows) {
    if (!_statements->put) return Fail(SQLITE_READONLY);
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = !clearAll || DeleteAll();
    for (const std::string& key : deleted)
        if (ok) ok = Delete(key);
    for (const Row& row : rows)
        if (ok) ok = Put(row, false);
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

// The key alone of a row whose value cannot be read.
bool SettingsDatabase::KeyOf(long long id, std::string& key) {
    sqlite3_stmt* select = nullptr;
    if (!Prepare(select, "SELECT key FROM settings NOT INDEXED WHERE rowid = ?1")) return false;
    sqlite3_bind_int64(select, 1, id);
    const bool found = sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) == SQLITE_TEXT;
    if (found) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        key.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    }
    sqlite3_finalize(select);
    return found;
}

// Files written before checksums lack their column; it is added where the file can be written.
bool SettingsDatabase::Migrate(bool writable) {
    sqlite3_stmt* columns = nullptr;
    if (!Prepare(columns, "SELECT 1 FROM pragma_table_info('settings') WHERE name = 'checksum'")) return false;
    const int code = sqlite3_step(columns);
    sqlite3_finalize(columns);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) return Fail(code);
    if (!writable) {
        _hasChecksums = false;
        return true;
    }
    return Exec("ALTER TABLE settings ADD COLUMN checksum INTEGER");
}

// Row ids first, then each row by itself, all from the table without its key index: one damaged or
// oversized row costs that row only, and a damaged index costs nothing. With salvage, a failure of the
// first scan keeps the rows found so far.
bool SettingsDatabase::Load(std::vector<Row>& rows, bool salvage) {
    Statements& s = *_statements;
    const char* rowSql = _hasChecksums
                             ? "SELECT key, kind, int_value, text_value, checksum FROM settings NOT INDEXED "
                               "WHERE rowid = ?1"
                             : "SELECT key, kind, int_value, text_value, NULL FROM settings NOT INDEXED "
                               "WHERE rowid = ?1";
    if (!Prepare(s.keys, "SELECT rowid FROM settings NOT INDEXED") || !Prepare(s.row, rowSql)) {
        // A fresh snapshot of an empty file has no table yet: nothing to read.
        const bool noTable = sqlite3_errcode(_connection) == SQLITE_ERROR && !s.put;
        if (noTable) _error = {};
        return noTable;
    }
    std::vector<sqlite3_int64> ids;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(s.keys)) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(s.keys, 0));
    sqlite3_reset(s.keys);
    if (code != SQLITE_DONE && !salvage) return Fail(code);

    int skipped = 0;
    for (const sqlite3_int64 id : ids) {
        sqlite3_bind_int64(s.row, 1, id);
        code = sqlite3_step(s.row);
        Row row;
        if (code != SQLITE_ROW) {
            // Kept track of as damaged under its key when that much can still be read.
            row.damaged = true;
            row.damage = (code & 0xff) == SQLITE_TOOBIG ? "too large to read" : sqlite3_errstr(code);
            sqlite3_reset(s.row);
            if (KeyOf(id, row.key)) rows.push_back(std::move(row));
            continue;
        }
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s.row, 0));
        row.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(s.row, 0)));
        const int kind = sqlite3_column_int(s.row, 1);
        bool known = false;
        if (kind == kKindInt && sqlite3_column_type(s.row, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 n = sqlite3_column_int64(s.row, 2);
            known = n >= INT_MIN && n <= INT_MAX;
            row.intValue = static_cast<int>(n);
        } else if (kind == kKindText && sqlite3_column_type(s.row, 3) != SQLITE_NULL) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.row, 3));
            row.isText = true;
            row.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.row, 3)));
            known = true;
        }
        const bool checked = sqlite3_column_type(s.row, 4) == SQLITE_INTEGER;
        const sqlite3_int64 stored = sqlite3_column_int64(s.row, 4);
        sqlite3_reset(s.row);
        if (known && checked && stored != RowChecksum(row.key, row.isText, row.intValue, row.text)) {
            row.damaged = true;
            row.damage = "fails its checksum";
        }
        if (!known && !checked) {
            ++skipped;
            continue;
        }
        if (!known) {
            row.damaged = true;
            row.damage = "of an unknown form";
        }
        rows.push_back(std::move(row));
    }
    if (skipped > 0) Log::Error("Settings: ignored " + std::to_string(skipped) + " stored values of an unknown form");
    return true;
}

} // namespace engine
