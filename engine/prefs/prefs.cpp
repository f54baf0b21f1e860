#include "engine/prefs/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

class MemoryPrefs : public PrefsBackend {
public:
    std::optional<Value> read(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void write(const std::string& key, const Value& v) override { values_[key] = v; }
    void erase(const std::string& key) override { values_.erase(key); }
    void erase_all() override { values_.clear(); }
    std::vector<std::pair<std::string, Value>> all() override {
        return {values_.begin(), values_.end()};
    }

private:
    std::map<std::string, Value> values_;
};

using PrefsRows = std::vector<std::pair<std::string, PrefsBackend::Value>>;

// What stopped a file from opening: damage that SQLite reports, or a condition that may pass
// (a lock, a full disk, a read-only folder) and must leave the file alone.
enum class PrefsFault { None, Damaged, Unavailable };

PrefsFault prefs_fault_of(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB ? PrefsFault::Damaged
                                                       : PrefsFault::Unavailable;
}

PrefsBackend::Value prefs_column_value(sqlite3_stmt* st, int type_col, int value_col) {
    PrefsBackend::Value v;
    v.type = PrefsBackend::Type(sqlite3_column_int(st, type_col));
    switch (v.type) {
        case PrefsBackend::Type::Int:
            v.i = sqlite3_column_int64(st, value_col);
            break;
        case PrefsBackend::Type::Float:
            v.f = sqlite3_column_double(st, value_col);
            break;
        case PrefsBackend::Type::String: {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, value_col));
            v.s = t ? t : "";
            break;
        }
        default:
            v.type = PrefsBackend::Type::String;  // an unknown type tag keeps the text
            break;
    }
    return v;
}

// Every key a damaged file still gives up, read row by row past its index; a later row of a
// key wins, as a later write would have.
PrefsRows prefs_salvage(const std::string& path) {
    PrefsRows out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    std::map<std::string, PrefsBackend::Value> seen;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs NOT INDEXED ORDER BY rowid", -1,
                           &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!k) continue;
            seen[k] = prefs_column_value(st, 1, 2);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    out.assign(seen.begin(), seen.end());
    return out;
}

// Moves `from` to `to` only when `to` does not exist yet.
bool prefs_move_no_replace(const std::string& from, const std::string& to, int& err) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) {
        err = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// Copies the journal back into the file on a thread of its own with its own connection, so the
// disk flush a checkpoint needs never holds up a set. A set is still in the journal (and so in
// the OS) when it returns; a checkpoint cut short by a kill is finished by the next open.
class PrefsCheckpointer {
public:
    explicit PrefsCheckpointer(std::string path) : path_(std::move(path)) {}
    ~PrefsCheckpointer() { stop(); }
    PrefsCheckpointer(const PrefsCheckpointer&) = delete;
    PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

    void request() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            wanted_ = true;
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
    }
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = wanted_ = false;  // a reopened store may start it again
    }

private:
    void run() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
        // The checkpoint syncs the journal before copying it and the file after, so the file
        // is sound after a power cut; the writer's commits never sync. A connection meets the
        // journal on its first read; until then it has none to copy.
        if (db && sqlite3_exec(db,
                               "PRAGMA synchronous=NORMAL;"
                               "SELECT count(*) FROM sqlite_master",
                               nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return wanted_ || stopping_; });
            if (stopping_) break;
            wanted_ = false;
            lock.unlock();
            // Passive: copies what no reader still needs and never waits for the writer. The
            // journal starts over only once all of it is copied, so the thread goes on while
            // sets keep coming and finishes in the first pause between them.
            // A pass that moved nothing (another program reading an old state) waits for the
            // next commit's request.
            int last_log = -1, last_copied = -1;
            while (db) {
                int log = 0, copied = 0;
                if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log,
                                              &copied) != SQLITE_OK ||
                    copied >= log || (log == last_log && copied == last_copied))
                    break;
                last_log = log;
                last_copied = copied;
                std::unique_lock<std::mutex> pause(mutex_);
                if (wake_.wait_for(pause, std::chrono::milliseconds(2),
                                   [this] { return stopping_; }))
                    break;
            }
            lock.lock();
        }
        lock.unlock();
        sqlite3_close(db);
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false, stopping_ = false;
    std::thread thread_;
};

// Journal pages after which a commit asks for a checkpoint. Sets that never pause for a whole
// checkpoint outrun the thread and the journal grows; past the second bound (64 MB, about 8000
// sets without such a pause) the writer copies it back itself, once, so it cannot fill the disk.
constexpr int kPrefsCheckpointPages = 200;
constexpr int kPrefsCatchUpPages = 16384;

class SqlitePrefs : public PrefsBackend {
public:
    explicit SqlitePrefs(std::string path) : path_(std::move(path)) {
        if (std::string bad = prefs_path_problem(path_); !bad.empty()) {
            Log::error("preferences: " + bad + "; nothing there is touched");
            run_in_memory({}, bad);
            return;
        }
        std::string why;
        PrefsFault fault = open(why);
        if (fault == PrefsFault::None) return;
        close();
        PrefsRows saved = prefs_salvage(path_);
        if (fault == PrefsFault::Unavailable) {
            Log::warning(str("preferences: cannot use '", path_, "' now (", why,
                             "); it is kept as it is and tried again on the next start"));
            run_in_memory(std::move(saved), "'" + path_ + "' cannot be used now (" + why + ")");
            return;
        }
        Log::warning(str("preferences: '", path_, "' is damaged (", why, ")"));
        std::string aside;
        if (!set_aside(aside)) {
            run_in_memory(std::move(saved),
                          "'" + path_ + "' is damaged and could not be moved aside");
            return;
        }
        if (open(why) != PrefsFault::None) {
            close();
            Log::error(str("preferences: cannot create a fresh '", path_, "' (", why, ")"));
            run_in_memory(std::move(saved), "'" + path_ + "' cannot be created (" + why + ")");
            return;
        }
        begin_batch();
        for (auto& [k, v] : saved) write(k, v);
        end_batch();
        Log::warning(str("preferences: moved the damaged file to '", aside,
                         "' and started a fresh store with the ", saved.size(),
                         " keys it still held"));
    }
    ~SqlitePrefs() override {
        if (depth_ > 0) {
            depth_ = 1;
            end_batch();
        }
        close();
    }

    std::optional<Value> read(const std::string& key) override {
        if (fallback_) return fallback_->read(key);
        sqlite3_reset(get_);
        sqlite3_bind_text(get_, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        std::optional<Value> out;
        if (sqlite3_step(get_) == SQLITE_ROW) out = prefs_column_value(get_, 0, 1);
        sqlite3_reset(get_);
        return out;
    }
    void write(const std::string& key, const Value& v) override {
        if (fallback_) return fallback_->write(key, v);
        sqlite3_reset(put_);
        sqlite3_bind_text(put_, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(put_, 2, int(v.type));
        switch (v.type) {
            case Type::Int:
                sqlite3_bind_int64(put_, 3, v.i);
                break;
            case Type::Float:
                sqlite3_bind_double(put_, 3, v.f);
                break;
            case Type::String:
                sqlite3_bind_text(put_, 3, v.s.c_str(), int(v.s.size()), SQLITE_TRANSIENT);
                break;
        }
        if (sqlite3_step(put_) != SQLITE_DONE)
            Log::error(str("preferences: write of '", key, "' failed: ", sqlite3_errmsg(db_)));
        sqlite3_reset(put_);
        if (catch_up_due_) catch_up();
    }
    void erase(const std::string& key) override {
        if (fallback_) return fallback_->erase(key);
        sqlite3_reset(del_);
        sqlite3_bind_text(del_, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(del_);
        sqlite3_reset(del_);
        if (catch_up_due_) catch_up();
    }
    void erase_all() override {
        if (fallback_) return fallback_->erase_all();
        sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    }
    std::vector<std::pair<std::string, Value>> all() override {
        if (fallback_) return fallback_->all();
        PrefsRows out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                if (k) out.emplace_back(k, prefs_column_value(st, 1, 2));
            }
        sqlite3_finalize(st);
        return out;
    }
    void begin_batch() override {
        if (fallback_ || depth_++ > 0) return;
        in_tx_ = exec("BEGIN IMMEDIATE");
        if (!in_tx_)
            Log::error(str("preferences: cannot start a transaction: ", sqlite3_errmsg(db_)));
    }
    void end_batch() override {
        if (fallback_ || depth_ == 0 || --depth_ > 0 || !in_tx_) return;
        in_tx_ = false;
        if (!exec("COMMIT")) {
            Log::error(str("preferences: the transaction was not saved: ", sqlite3_errmsg(db_)));
            exec("ROLLBACK");
        }
        if (catch_up_due_) catch_up();
    }
    std::string warning() const override { return warning_; }

private:
    bool exec(const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Outside a transaction only; synced like the thread's checkpoints.
    void catch_up() {
        if (depth_ > 0) return;
        catch_up_due_ = false;
        exec("PRAGMA synchronous=NORMAL");
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        exec("PRAGMA synchronous=OFF");
    }

    // One row of a check pragma: "ok", or the first fault it reports; `rc` gets a failed step.
    std::string check(const char* pragma, int& rc) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        rc = sqlite3_prepare_v2(db_, pragma, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                out = t ? t : "";
                rc = SQLITE_OK;
            } else {
                rc = sqlite3_extended_errcode(db_);
            }
        }
        sqlite3_finalize(st);
        return out;
    }

    PrefsFault open(std::string& why) {
        std::error_code ec;
        fs::path p(path_);
        if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            return prefs_fault_of(rc);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 1000);
        // The full check also compares the key index with the rows, which a quick one does not.
        std::string verdict = check("PRAGMA integrity_check(1)", rc);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return prefs_fault_of(rc);
        }
        if (verdict != "ok") {
            std::string quick = check("PRAGMA quick_check(1)", rc);
            if (rc != SQLITE_OK || quick != "ok" || !exec("REINDEX prefs") ||
                check("PRAGMA integrity_check(1)", rc) != "ok") {
                why = verdict;
                return PrefsFault::Damaged;
            }
            Log::warning(
                str("preferences: rebuilt the key index of '", path_, "' (", verdict, ")"));
        }
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA wal_autocheckpoint=0;"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
            "value);";
        if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return prefs_fault_of(sqlite3_extended_errcode(db_));
        }
        if (sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key=?1", -1, &get_,
                               nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_,
                               "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                               -1, &put_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key=?1", -1, &del_, nullptr) !=
                SQLITE_OK) {
            // Another program's database: not ours to move.
            why = str("unexpected layout: ", sqlite3_errmsg(db_));
            return PrefsFault::Unavailable;
        }
        // A commit is in the journal, in the OS, when it returns: that survives the process
        // being killed. Syncing is the checkpoint thread's; with it here the first commit after
        // the journal starts over would wait for a disk flush.
        if (!exec("PRAGMA synchronous=OFF")) {
            why = sqlite3_errmsg(db_);
            return prefs_fault_of(sqlite3_extended_errcode(db_));
        }
        // Checkpoints leave the main thread: a commit only asks for one.
        sqlite3_wal_hook(
            db_,
            [](void* self, sqlite3*, const char*, int pages) {
                auto* store = static_cast<SqlitePrefs*>(self);
                if (pages >= kPrefsCatchUpPages) store->catch_up_due_ = true;
                if (pages >= kPrefsCheckpointPages) store->checkpointer_.request();
                return SQLITE_OK;
            },
            this);
        return PrefsFault::None;
    }
    void close() {
        checkpointer_.stop();
        sqlite3_finalize(get_);
        sqlite3_finalize(put_);
        sqlite3_finalize(del_);
        get_ = put_ = del_ = nullptr;
        // The last connection to close copies the journal back and deletes it: synced.
        if (db_) exec("PRAGMA synchronous=NORMAL");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    void run_in_memory(PrefsRows rows, const std::string& why) {
        fallback_ = make_memory_prefs();
        for (auto& [k, v] : rows) fallback_->write(k, v);
        warning_ = "Progress will not be saved: " + why;
    }
    // A set-aside copy never replaces an earlier one.
    bool set_aside(std::string& aside) {
        const std::string base = path_ + ".damaged-" + std::to_string(std::time(nullptr));
        int err = 0;
        bool moved = false;
        for (int n = 0; n < 1000 && !moved; ++n) {
            aside = n == 0 ? base : base + "-" + std::to_string(n);
            err = 0;
            moved = prefs_move_no_replace(path_, aside, err);
            if (!moved && err != EEXIST) break;
        }
        if (!moved) {
            Log::error(str("preferences: could not move the damaged file '", path_,
                           "' aside: ", std::strerror(err), "; it is left as it is"));
            return false;
        }
        // The journal belongs to the damaged file; a stale one must not meet the fresh store.
        std::error_code ec;
        int werr = 0;
        if (fs::exists(path_ + "-wal", ec) &&
            !prefs_move_no_replace(path_ + "-wal", aside + "-wal", werr))
            fs::remove(path_ + "-wal", ec);
        fs::remove(path_ + "-shm", ec);
        return true;
    }

    std::string path_;
    PrefsCheckpointer checkpointer_{path_};
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    int depth_ = 0;
    bool in_tx_ = false;
    bool catch_up_due_ = false;
    std::string warning_;
    std::unique_ptr<PrefsBackend> fallback_;
};

}  // namespace

std::unique_ptr<PrefsBackend> make_memory_prefs() {
    return std::make_unique<MemoryPrefs>();
}
std::unique_ptr<PrefsBackend> make_sqlite_prefs(const std::string& path) {
    // Without memory statistics SQLite's allocator takes no process-wide lock, which the
    // checkpoint thread would otherwise share with every set. Only possible before first use.
    static std::once_flag prefs_sqlite_setup;
    std::call_once(prefs_sqlite_setup, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    return std::make_unique<SqlitePrefs>(path);
}

std::string prefs_path_problem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == EACCES) return {};
        return str("cannot use '", path, "' as the preference file: ", std::strerror(errno));
    }
    if (S_ISREG(st.st_mode)) return {};
    const char* what = S_ISDIR(st.st_mode)                          ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                    : "not a regular file";
    return str("'", path, "' is ", what, ", not a preference file");
}

std::string Prefs::warning() {
    return Engine::current().prefs().warning();
}

Prefs::Batch::Batch() : store_(&Engine::current().prefs()) {
    store_->begin_batch();
}
Prefs::Batch::~Batch() {
    store_->end_batch();
}

std::string user_data_dir() {
    fs::path base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = fs::path(h) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    fs::path dir = base / "strikepoint";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

std::string default_prefs_path() {
    return (fs::path(user_data_dir()) / "prefs.sqlite3").string();
}

// ---------------------------------------------------------------- facade

int Prefs::get_int(const std::string& k, int def) {
    auto v = Engine::current().prefs().read(k);
    return (v && v->type == PrefsBackend::Type::Int) ? int(v->i) : def;
}
float Prefs::get_float(const std::string& k, float def) {
    auto v = Engine::current().prefs().read(k);
    return (v && v->type == PrefsBackend::Type::Float) ? float(v->f) : def;
}
std::string Prefs::get_string(const std::string& k, const std::string& def) {
    auto v = Engine::current().prefs().read(k);
    return (v && v->type == PrefsBackend::Type::String) ? v->s : def;
}
void Prefs::set_int(const std::string& k, int v) {
    PrefsBackend::Value val;
    val.type = PrefsBackend::Type::Int;
    val.i = v;
    Engine::current().prefs().write(k, val);
}
void Prefs::set_float(const std::string& k, float v) {
    PrefsBackend::Value val;
    val.type = PrefsBackend::Type::Float;
    val.f = v;
    Engine::current().prefs().write(k, val);
}
void Prefs::set_string(const std::string& k, const std::string& v) {
    PrefsBackend::Value val;
    val.type = PrefsBackend::Type::String;
    val.s = v;
    Engine::current().prefs().write(k, val);
}
bool Prefs::has_key(const std::string& k) {
    return Engine::current().prefs().read(k).has_value();
}
void Prefs::delete_key(const std::string& k) {
    Engine::current().prefs().erase(k);
}
void Prefs::delete_all() {
    Engine::current().prefs().erase_all();
}

}  // namespace eng
