#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsDatabase.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

using Failure = SettingsDatabase::Failure;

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

SettingsStore::WriteProblem ProblemOf(Failure kind) {
    switch (kind) {
    case Failure::None: return SettingsStore::WriteProblem::None;
    case Failure::ReadOnly: return SettingsStore::WriteProblem::ReadOnly;
    case Failure::Full: return SettingsStore::WriteProblem::Full;
    case Failure::InUse: return SettingsStore::WriteProblem::InUse;
    default: return SettingsStore::WriteProblem::Failed;
    }
}

// A write-ahead log with frames in it holds commits that a lock-free snapshot of the file would miss.
bool LogHoldsCommits(const std::filesystem::path& file) {
    struct stat info {};
    const std::string wal = file.string() + "-wal";
    return ::lstat(wal.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || info.st_size > 0);
}

const char* const kMemoryNote = "; settings are kept in memory for this run";
const char* const kRetryNote = "; settings are kept in memory and stored as soon as the file can be written";
const char* const kNeverNote = "; it is left as it is and nothing is stored in it in this run";

} // namespace

SettingsStore::SettingsStore(ConstructionTag) {}
SettingsStore::~SettingsStore() = default;

std::shared_ptr<SettingsStore> SettingsStore::InMemory() { return std::make_shared<SettingsStore>(ConstructionTag{}); }

std::shared_ptr<SettingsStore> SettingsStore::OpenInDataFolder() { return Open(DataFolder::Path()); }

std::shared_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& folder, std::string_view fileName) {
    auto store = InMemory();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_directory(folder)) {
            Log::Error("Settings: cannot create the folder " + Quoted(folder) + " (" +
                       (ec ? ec.message() : std::string("a file is in the way")) + ")" + kMemoryNote);
            store->_problem = WriteProblem::ReadOnly;
            return store;
        }
    }
    store->OpenFile(folder / std::filesystem::path(fileName));
    return store;
}

void SettingsStore::OpenFile(const std::filesystem::path& file) {
    _file = file;
    struct stat info {};
    const bool present = ::lstat(file.c_str(), &info) == 0;
    std::vector<SettingsDatabase::Row> rows;
    SettingsDatabase::Error error;
    if (present && !S_ISREG(info.st_mode)) {
        error = {Failure::Damaged, "not a regular file"};
    } else {
        _db = SettingsDatabase::Open(file, SettingsDatabase::Mode::ReadWrite, rows, error);
    }
    if (_db) {
        Take(rows);
        return;
    }

    const std::string head = "Settings file " + Quoted(file) + " could not be opened (" + error.message + ")";
    if (error.kind == Failure::InUse) {
        // Another copy of the program is running on this folder: its state is not ours to replace.
        _fileState = FileState::NotRead;
        _problem = WriteProblem::InUse;
        Log::Error(head + ": another running program holds it" + kNeverNote);
        return;
    }
    if (error.kind != Failure::Damaged) {
        if (!present) {
            _fileState = FileState::Absent;
            _problem = ProblemOf(error.kind);
            Log::Error(head + kRetryNote);
            return;
        }
        // Not damaged, only out of reach for writing: show what it holds and leave it as it is.
        SettingsDatabase::Error readError{Failure::Other, "its write-ahead log holds changes"};
        if (!LogHoldsCommits(file) &&
            SettingsDatabase::Open(file, SettingsDatabase::Mode::Snapshot, rows, readError)) {
            Take(rows);
            _problem = ProblemOf(error.kind);
            Log::Error(head + "; its settings were read" + kRetryNote);
            return;
        }
        _fileState = FileState::NotRead;
        _problem = WriteProblem::NotLoaded;
        Log::Error(head + " nor read (" + readError.message + ")" + kNeverNote);
        return;
    }

    std::error_code ec;
    const std::filesystem::path aside = AsideName(file);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        _fileState = FileState::NotRead;
        _problem = WriteProblem::NotLoaded;
        Log::Error(head + " nor moved aside (" + ec.message() + ")" + kNeverNote);
        return;
    }
    // A write-ahead log left beside the old file must not be replayed into the new one.
    for (const char* sidecar : {"-wal", "-journal"}) {
        const std::filesystem::path from = file.string() + sidecar;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside.string() + sidecar, ec);
    }
    std::filesystem::remove(file.string() + "-shm", ec);

    std::vector<SettingsDatabase::Row> fresh;
    SettingsDatabase::Error freshError;
    _db = SettingsDatabase::Open(file, SettingsDatabase::Mode::ReadWrite, fresh, freshError);
    if (!_db) {
        _fileState = FileState::Absent;
        _problem = ProblemOf(freshError.kind);
        Log::Error(head + "; moved it to " + Quoted(aside) + ", but no new settings file could be created (" +
                   freshError.message + ")" + kRetryNote);
        return;
    }
    if (rows.empty()) {
        Log::Error(head + "; moved it to " + Quoted(aside) + " and started fresh settings");
        return;
    }
    // What could still be read is carried over, damaged values marked as such.
    const size_t found = rows.size();
    if (!_db->PutSalvaged(rows)) {
        Log::Error(head + "; moved it to " + Quoted(aside) + ", started fresh settings and could not carry over its " +
                   std::to_string(found) + " readable values (" + _db->LastError().message + ")");
        return;
    }
    Log::Error(head + "; moved it to " + Quoted(aside) + " and carried over the " + std::to_string(found) +
               " values that could still be read");
    Take(rows);
}

void SettingsStore::Take(std::vector<SettingsDatabase::Row>& rows) {
    std::string damaged;
    for (auto& row : rows) {
        if (row.damaged) {
            damaged += (damaged.empty() ? "\"" : ", \"") + row.key + "\" " + row.damage;
            _damaged[std::move(row.key)] = std::move(row.damage);
            continue;
        }
        _values[std::move(row.key)] = Value{row.isText, row.intValue, std::move(row.text)};
    }
    if (!damaged.empty())
        Log::Error("Settings: stored values in " + Quoted(_file) + " are damaged (" + damaged +
                   "); they read as missing and are left as they are");
}

// A key written or deleted is no longer damaged: its damaged row is replaced or gone.
void SettingsStore::Forget(std::string_view key) {
    if (const auto it = _damaged.find(key); it != _damaged.end()) _damaged.erase(it);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    return it != _values.end() && !it->second.isText ? it->second.intValue : defaultValue;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(_mutex);
    _values.insert_or_assign(std::string(key), Value{false, value, {}});
    Forget(key);
    if (_db && _owed.empty() && !_owesClearAll) Written(_db->PutInt(key, value), key);
    else Owe(key);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    return it != _values.end() && it->second.isText ? it->second.text : std::string(defaultValue);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(_mutex);
    _values.insert_or_assign(std::string(key), Value{true, 0, std::string(value)});
    Forget(key);
    if (_db && _owed.empty() && !_owesClearAll) Written(_db->PutText(key, value), key);
    else Owe(key);
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _values.find(key) != _values.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    const bool damaged = _damaged.find(key) != _damaged.end();
    if (it == _values.end() && !damaged) return;
    if (it != _values.end()) _values.erase(it);
    Forget(key);
    if (_db && _owed.empty() && !_owesClearAll) Written(_db->Delete(key), key);
    else Owe(key);
}

void SettingsStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _values.clear();
    _damaged.clear();
    _owed.clear();
    _owesClearAll = true;
    CatchUp();
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
    std::lock_guard lock(_mutex);
    std::vector<Entry> out;
    out.reserve(_values.size());
    for (const auto& [key, value] : _values) out.push_back(Entry{key, value.isText, value.intValue, value.text});
    return out;
}

bool SettingsStore::IsDamaged(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _damaged.find(key) != _damaged.end();
}

std::vector<std::string> SettingsStore::DamagedKeys() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> keys;
    for (const auto& entry : _damaged) keys.push_back(entry.first);
    return keys;
}

bool SettingsStore::MoveKey(std::string_view from, std::string_view to) {
    std::lock_guard lock(_mutex);
    const bool direct = _db && _owed.empty() && !_owesClearAll;
    const auto damage = _damaged.find(from);
    if (damage != _damaged.end()) {
        // A damaged row exists only in the file, so it moves there or not at all.
        if (!direct) return false;
        if (!_db->MoveKey(from, to, nullptr)) {
            Report(ProblemOf(_db->LastError().kind), _db->LastError().message);
            return false;
        }
        std::string why = std::move(damage->second);
        _damaged.erase(damage);
        _values.erase(std::string(to));
        _damaged.insert_or_assign(std::string(to), std::move(why));
        return true;
    }
    const auto value = _values.find(from);
    if (value == _values.end()) return false;
    Value moved = std::move(value->second);
    _values.erase(value);
    _values.insert_or_assign(std::string(to), std::move(moved));
    Forget(to);
    if (direct) {
        const Value& held = _values.find(to)->second;
        const SettingsDatabase::Row row{std::string(to), held.isText, held.intValue, held.text};
        const bool ok = _db->MoveKey(from, to, &row);
        if (!ok) _owed.emplace(from);
        Written(ok, to);
    } else {
        _owed.emplace(from);
        Owe(to);
    }
    return true;
}

bool SettingsStore::IsPersistent() const {
    std::lock_guard lock(_mutex);
    return _db != nullptr;
}

const std::filesystem::path& SettingsStore::FilePath() const { return _file; }

SettingsStore::WriteProblem SettingsStore::Problem() const {
    std::lock_guard lock(_mutex);
    return _problem;
}

// The value stays in memory either way, so the run goes on consistently; the file is owed the key.
void SettingsStore::Written(bool ok, std::string_view key) {
    if (ok) {
        Report(WriteProblem::None, {});
        return;
    }
    _owed.emplace(key);
    Report(ProblemOf(_db->LastError().kind), _db->LastError().message);
}

void SettingsStore::Owe(std::string_view key) {
    _owed.emplace(key);
    CatchUp();
}

// Stores everything the file has missed, reconnecting first when there is no writable connection.
bool SettingsStore::CatchUp() {
    if (_fileState == FileState::NotRead || _file.empty()) return false;
    if (!_db && !Reconnect()) return false;
    std::vector<std::string> deleted;
    std::vector<SettingsDatabase::Row> rows;
    for (const std::string& key : _owed) {
        if (_damaged.find(key) != _damaged.end()) continue;
        const auto it = _values.find(key);
        if (it == _values.end()) deleted.push_back(key);
        else rows.push_back({key, it->second.isText, it->second.intValue, it->second.text});
    }
    if (!_db->CatchUp(_owesClearAll, deleted, rows)) {
        Report(ProblemOf(_db->LastError().kind), _db->LastError().message);
        return false;
    }
    _owed.clear();
    _owesClearAll = false;
    Report(WriteProblem::None, {});
    return true;
}

bool SettingsStore::Reconnect() {
    if (_fileState == FileState::Absent) {
        // Made only where nothing is: a file that turned up meanwhile holds a state this run never read.
        const int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            const bool turnedUp = errno == EEXIST;
            const WriteProblem problem = turnedUp ? WriteProblem::NotLoaded
                                         : errno == ENOSPC || errno == EDQUOT ? WriteProblem::Full
                                                                              : WriteProblem::ReadOnly;
            if (turnedUp) _fileState = FileState::NotRead;
            Report(problem, turnedUp ? "the file was made by someone else meanwhile" : std::strerror(errno));
            return false;
        }
        ::close(fd);
        _fileState = FileState::Read;
    }
    std::vector<SettingsDatabase::Row> ignored;
    SettingsDatabase::Error error;
    _db = SettingsDatabase::Open(_file, SettingsDatabase::Mode::ReadWrite, ignored, error);
    if (!_db) Report(ProblemOf(error.kind), error.message);
    return _db != nullptr;
}

// Only a change of state is logged, so that a full disk does not flood the log.
void SettingsStore::Report(WriteProblem problem, const std::string& why) {
    if (problem == _problem) return;
    _problem = problem;
    if (problem == WriteProblem::None) {
        Log::Info("Settings: writes to " + Quoted(_file) + " work again");
        return;
    }
    Log::Error("Settings: could not store changes in " + Quoted(_file) + " (" + why +
               "); they are kept in memory and stored as soon as the file can be written");
}

} // namespace engine
