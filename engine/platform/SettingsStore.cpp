#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsDatabase.h"

#include <cerrno>
#include <chrono>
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

SettingsStore::~SettingsStore() {
    if (!_writer.joinable()) return;
    {
        std::unique_lock lock(_mutex);
        _held = false;
        FlushLocked(lock);
        _stopping = true;
    }
    _wake.notify_all();
    _writer.join();
}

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
    // A file this run may never write needs no writer.
    if (store->_fileState != FileState::NotRead) store->StartWriter();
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
        _persistent = true;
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
    _persistent = _db != nullptr;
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

void SettingsStore::StartWriter() {
    _writeBehind = true;
    _writer = std::thread([this] { WriterLoop(); });
}

void SettingsStore::Take(std::vector<SettingsDatabase::Row>& rows) {
    std::string damaged;
    for (auto& row : rows) {
        if (row.damaged) {
            damaged += (damaged.empty() ? "\"" : ", \"") + row.key + "\" " + row.damage;
            _damaged[std::move(row.key)] = std::move(row.damage);
            continue;
        }
        _values[std::move(row.key)] = Value{row.isText, row.intValue, std::make_shared<const std::string>(std::move(row.text)), nullptr};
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
    _values.insert_or_assign(std::string(key), Value{false, value, nullptr, nullptr});
    Forget(key);
    if (Direct()) Written(_db->PutInt(key, value), key);
    else Owe(key);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    return it != _values.end() && it->second.isText ? it->second.Text() : std::string(defaultValue);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) { SetStringMoved(key, std::string(value)); }

void SettingsStore::SetStringMoved(std::string_view key, std::string&& value) {
    SetText(key, Value{true, 0, std::make_shared<const std::string>(std::move(value)), nullptr});
}

void SettingsStore::SetTextPieces(std::string_view key, TextPieces pieces) {
    SetText(key, Value{true, 0, nullptr, std::make_shared<const TextPieces>(std::move(pieces))});
}

void SettingsStore::SetText(std::string_view key, Value value) {
    TextObserver observer;
    std::shared_ptr<const std::string> text;
    {
        std::lock_guard lock(_mutex);
        const Value& stored = _values.insert_or_assign(std::string(key), std::move(value)).first->second;
        Forget(key);
        if (Direct()) Written(_db->PutText(key, stored.Text()), key);
        else Owe(key);
        observer = _observer;
        if (observer) {
            stored.Text();
            text = stored.text;
        }
    }
    if (observer) observer(key, *text);
}

void SettingsStore::SetTextObserver(TextObserver observer) {
    std::lock_guard lock(_mutex);
    _observer = std::move(observer);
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
    if (Direct()) Written(_db->Delete(key), key);
    else Owe(key);
}

void SettingsStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _values.clear();
    _damaged.clear();
    _owed.clear();
    _owesClearAll = true;
    _clearAllAt = ++_changes;
    if (_writeBehind) _wake.notify_one();
    else CatchUp();
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
    std::lock_guard lock(_mutex);
    std::vector<Entry> out;
    out.reserve(_values.size());
    for (const auto& [key, value] : _values) out.push_back(Entry{key, value.isText, value.intValue, value.Text()});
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
    std::unique_lock lock(_mutex);
    // A damaged row is moved in the file itself, so what is pending goes first and the move is made here.
    FlushLocked(lock);
    std::lock_guard db(_dbMutex);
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
        const SettingsDatabase::Row row{std::string(to), held.isText, held.intValue, held.Text()};
        const bool ok = _db->MoveKey(from, to, &row);
        Written(ok, to);
        if (!ok) _owed.insert_or_assign(std::string(from), _changes);
    } else {
        _owed.insert_or_assign(std::string(from), ++_changes);
        Owe(to);
    }
    return true;
}

bool SettingsStore::IsPersistent() const { return _persistent; }

const std::filesystem::path& SettingsStore::FilePath() const { return _file; }

SettingsStore::WriteProblem SettingsStore::Problem() const {
    std::lock_guard lock(_mutex);
    return _problem;
}

const std::string& SettingsStore::Value::Text() const {
    static const std::string kNone;
    if (!text && pieces) text = std::make_shared<const std::string>(pieces->Joined());
    return text ? *text : kNone;
}

bool SettingsStore::Direct() const { return !_writeBehind && _db && _owed.empty() && !_owesClearAll; }

// A write made in place. The value stays in memory either way, so the run goes on consistently; the file is
// owed the key.
void SettingsStore::Written(bool ok, std::string_view key) {
    const uint64_t change = ++_changes;
    _attempted = change;
    if (ok) {
        _committed = change;
        ++_commits;
        Report(WriteProblem::None, {});
        return;
    }
    _owed.insert_or_assign(std::string(key), change);
    Report(ProblemOf(_db->LastError().kind), _db->LastError().message);
}

void SettingsStore::Owe(std::string_view key) {
    _owed.insert_or_assign(std::string(key), ++_changes);
    if (!_writeBehind) CatchUp();
    // Waking a sleeping thread is a system call, and on a virtual machine an interrupt to another processor:
    // tens of microseconds of the caller's frame. A writer that committed lately looks again by itself.
    else if (_writerAsleep) _wake.notify_one();
}

// Stores everything the file has missed, in place, reconnecting first when there is no writable connection.
bool SettingsStore::CatchUp() {
    std::vector<std::string> deleted;
    std::vector<SettingsDatabase::Row> rows;
    for (const auto& [key, change] : _owed) {
        if (_damaged.find(key) != _damaged.end()) continue;
        const auto it = _values.find(key);
        if (it == _values.end()) deleted.push_back(key);
        else rows.push_back({key, it->second.isText, it->second.intValue, it->second.Text()});
    }
    WriteProblem problem = _problem;
    std::string why;
    _attempted = _changes;
    if (!Commit(_owesClearAll, deleted, rows, problem, why)) {
        Report(problem, why);
        return false;
    }
    _owed.clear();
    _owesClearAll = false;
    _committed = _changes;
    ++_commits;
    Report(WriteProblem::None, {});
    return true;
}

// One transaction with everything owed. Touches only what the holder of _dbMutex may: the connection and the
// file state. On failure, problem and why say what to report (problem stays as given when the file is never
// to be written).
bool SettingsStore::Commit(bool clearAll, const std::vector<std::string>& deleted,
                           const std::vector<SettingsDatabase::Row>& rows, WriteProblem& problem, std::string& why) {
    if (_fileState == FileState::NotRead || _file.empty()) return false;
    if (!_db && !Reconnect(problem, why)) return false;
    if (!_db->CatchUp(clearAll, deleted, rows)) {
        problem = ProblemOf(_db->LastError().kind);
        why = _db->LastError().message;
        return false;
    }
    problem = WriteProblem::None;
    return true;
}

void SettingsStore::WriterLoop() {
    std::unique_lock lock(_mutex);
    const auto due = [this] { return _stopping || (_writeBehind && !_held && (_attempted < _changes || _retry)); };
    // Saves come in bursts (a tap a frame at most): for a while after a commit the writer looks for new changes
    // at short intervals, so that the callers need not wake it, and then sleeps until woken.
    auto lingerUntil = std::chrono::steady_clock::time_point{};
    for (;;) {
        while (!due()) {
            if (std::chrono::steady_clock::now() < lingerUntil) {
                _wake.wait_for(lock, kLingerPoll);
                continue;
            }
            _writerAsleep = true;
            _wake.wait(lock, due);
            _writerAsleep = false;
        }
        if (_stopping) return;
        // Only the newest value of each key is taken: what was overwritten while pending is never written.
        const uint64_t upTo = _changes;
        const bool clearAll = _owesClearAll;
        const uint64_t clearAt = _clearAllAt;
        _retry = false;
        std::vector<std::pair<std::string, uint64_t>> taken;
        std::vector<std::string> deleted;
        std::vector<std::pair<std::string, Value>> values;
        for (const auto& [key, change] : _owed) {
            if (_damaged.find(key) != _damaged.end()) continue;
            taken.emplace_back(key, change);
            const auto it = _values.find(key);
            if (it == _values.end()) deleted.push_back(key);
            else values.emplace_back(key, it->second);
        }
        WriteProblem problem = _problem;
        std::string why;
        lock.unlock();
        // The large texts are copied here, while the owner may go on reading and writing.
        std::vector<SettingsDatabase::Row> rows;
        rows.reserve(values.size());
        for (const auto& [key, value] : values) rows.push_back({key, value.isText, value.intValue, value.Text()});
        values.clear();
        const bool anything = clearAll || !deleted.empty() || !rows.empty();
        bool ok = true;
        if (anything) {
            std::lock_guard db(_dbMutex);
            ok = Commit(clearAll, deleted, rows, problem, why);
            _persistent = _db != nullptr;
        }
        lock.lock();
        if (ok) {
            // A key changed again meanwhile stays owed with its newer value.
            for (const auto& [key, change] : taken)
                if (const auto it = _owed.find(key); it != _owed.end() && it->second == change) _owed.erase(it);
            if (clearAll && _clearAllAt == clearAt) _owesClearAll = false;
            _committed = upTo;
            if (anything) ++_commits;
            Report(WriteProblem::None, {});
        } else {
            Report(problem, why);
        }
        _attempted = upTo;
        _tried.notify_all();
        if (anything) lingerUntil = std::chrono::steady_clock::now() + kLingerFor;
    }
}

void SettingsStore::FlushLocked(std::unique_lock<std::mutex>& lock) {
    if (!_writer.joinable() || !_writeBehind) return;
    _held = false;
    // What failed before gets one more try, as the next save would give it.
    if ((!_owed.empty() || _owesClearAll) && _attempted >= _changes) _retry = true;
    const uint64_t target = _changes;
    _wake.notify_one();
    _tried.wait(lock, [&] { return _stopping || (_attempted >= target && !_retry); });
}

void SettingsStore::Flush() {
    std::unique_lock lock(_mutex);
    FlushLocked(lock);
}

void SettingsStore::SetWriteBehind(bool on) {
    std::unique_lock lock(_mutex);
    if (on == _writeBehind) return;
    if (!on) {
        FlushLocked(lock);
        _writeBehind = false;
        return;
    }
    if (!_writer.joinable()) return;
    _writeBehind = true;
    _wake.notify_one();
}

bool SettingsStore::WritesBehind() const {
    std::lock_guard lock(_mutex);
    return _writeBehind;
}

SettingsStore::Progress SettingsStore::WriteProgress() const {
    std::lock_guard lock(_mutex);
    return Progress{_changes, _committed, _commits};
}

void SettingsStore::HoldWritesForTesting(bool hold) {
    {
        std::lock_guard lock(_mutex);
        _held = hold;
    }
    _wake.notify_one();
}

bool SettingsStore::Reconnect(WriteProblem& problem, std::string& why) {
    if (_fileState == FileState::Absent) {
        // Made only where nothing is: a file that turned up meanwhile holds a state this run never read.
        const int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            const bool turnedUp = errno == EEXIST;
            if (turnedUp) _fileState = FileState::NotRead;
            problem = turnedUp ? WriteProblem::NotLoaded
                      : errno == ENOSPC || errno == EDQUOT ? WriteProblem::Full
                                                           : WriteProblem::ReadOnly;
            why = turnedUp ? "the file was made by someone else meanwhile" : std::strerror(errno);
            return false;
        }
        ::close(fd);
        _fileState = FileState::Read;
    }
    std::vector<SettingsDatabase::Row> ignored;
    SettingsDatabase::Error error;
    _db = SettingsDatabase::Open(_file, SettingsDatabase::Mode::ReadWrite, ignored, error);
    _persistent = _db != nullptr;
    if (!_db) {
        problem = ProblemOf(error.kind);
        why = error.message;
    }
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
