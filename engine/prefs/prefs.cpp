#include "engine/prefs/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// In a browser the store's folder is an in-memory file system that the page copies to the
// browser's database (IndexedDB): on its own within a second of a set, at once when asked and
// before the page is hidden. A set writes straight to the file, on the caller's thread (the
// page has no other); until the copy lands, a closed tab loses it.
#ifdef __EMSCRIPTEN__
void persist_soon() {
    EM_ASM({
        if (Module.spPersist) Module.spPersist.soon();
    });
}
void persist_now() {
    EM_ASM({
        if (Module.spPersist) Module.spPersist.now();
    });
}
#endif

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
#ifdef __EMSCRIPTEN__
    // One page, one thread: nothing else can take the name between the look and the move.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        err = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
#endif
    // A file system without the no-replace rename: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) {
        err = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// ---------------------------------------------------------------- the store's own journal
//
// A set is one record appended to a journal file beside the database: one write, no SQL, so a
// frame never waits for SQLite or a disk flush. The file is in the OS when the set returns,
// which survives the process being killed. A thread of the store's own applies the records to
// the database, whose commits are synced, and empties a journal file once everything in it is
// applied. Opening the store applies whatever a killed run left unapplied.
//
// A record: u32 payload length, u32 checksum (of the sequence number and payload), u64
// sequence number, payload. A torn or garbled record ends the readable part of its file; the
// records are applied in sequence order and stop at the first missing number, so what survives
// a power cut is always a prefix of the sets made.

constexpr size_t kRecordHeader = 16;
constexpr uint32_t kMaxRecord = 64u << 20;
// Each journal file is this long, in zeros, before the main thread writes to it: a set then
// writes inside the file and never makes it grow, which on some file systems waits for the
// file system's own journal while another file is being synced. A full file hands over to the
// other once the applier has cleared that one (or grows, while it has not).
constexpr int64_t kJournalFileBytes = 1 << 20;

uint32_t prefs_crc32(const unsigned char* p, size_t n, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void put_u32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(char((v >> (8 * k)) & 0xff));
}
void put_u64(std::string& out, uint64_t v) {
    for (int k = 0; k < 8; ++k) out.push_back(char((v >> (8 * k)) & 0xff));
}
uint64_t get_le(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | p[k];
    return v;
}

enum class PrefsOp : uint8_t { Set = 1, Erase = 2, EraseAll = 3 };

struct PrefsChange {
    PrefsOp op = PrefsOp::Set;
    std::string key;
    PrefsBackend::Value value;
};

void encode_key(std::string& out, PrefsOp op, const std::string& key) {
    out.push_back(char(op));
    put_u32(out, uint32_t(key.size()));
    out += key;
}
void encode_set(std::string& out, const std::string& key, const PrefsBackend::Value& v) {
    encode_key(out, PrefsOp::Set, key);
    out.push_back(char(v.type));
    switch (v.type) {
        case PrefsBackend::Type::Int:
            put_u64(out, uint64_t(v.i));
            break;
        case PrefsBackend::Type::Float: {
            uint64_t bits = 0;
            std::memcpy(&bits, &v.f, sizeof bits);
            put_u64(out, bits);
            break;
        }
        case PrefsBackend::Type::String:
            put_u32(out, uint32_t(v.s.size()));
            out += v.s;
            break;
    }
}

// The changes of one payload, or false when it does not read as one (nothing is applied then).
bool decode_changes(const std::string& payload, std::vector<PrefsChange>& out) {
    out.clear();
    auto* p = reinterpret_cast<const unsigned char*>(payload.data());
    size_t at = 0, n = payload.size();
    auto take_string = [&](std::string& s) {
        if (n - at < 4) return false;
        uint64_t len = get_le(p + at, 4);
        at += 4;
        if (len > n - at) return false;
        s.assign(payload, at, size_t(len));
        at += size_t(len);
        return true;
    };
    while (at < n) {
        PrefsChange c;
        c.op = PrefsOp(p[at++]);
        if (c.op == PrefsOp::EraseAll) {
            out.push_back(std::move(c));
            continue;
        }
        if ((c.op != PrefsOp::Set && c.op != PrefsOp::Erase) || !take_string(c.key)) return false;
        if (c.op == PrefsOp::Set) {
            if (at >= n) return false;
            c.value.type = PrefsBackend::Type(p[at++]);
            switch (c.value.type) {
                case PrefsBackend::Type::Int:
                    if (n - at < 8) return false;
                    c.value.i = (long long)get_le(p + at, 8);
                    at += 8;
                    break;
                case PrefsBackend::Type::Float: {
                    if (n - at < 8) return false;
                    uint64_t bits = get_le(p + at, 8);
                    std::memcpy(&c.value.f, &bits, sizeof bits);
                    at += 8;
                    break;
                }
                case PrefsBackend::Type::String:
                    if (!take_string(c.value.s)) return false;
                    break;
                default:
                    return false;
            }
        }
        out.push_back(std::move(c));
    }
    return true;
}

// Into `out`, which keeps its buffer from one record to the next.
void frame_record(uint64_t seq, const std::string& payload, std::string& out) {
    out.clear();
    put_u32(out, uint32_t(payload.size()));
    put_u32(out, 0);
    put_u64(out, seq);
    out += payload;
    auto* p = reinterpret_cast<const unsigned char*>(out.data());
    const uint32_t crc = prefs_crc32(p + 8, out.size() - 8);
    for (int k = 0; k < 4; ++k) out[size_t(4 + k)] = char((crc >> (8 * k)) & 0xff);
}

struct JournalRecord {
    uint64_t seq = 0;
    std::string payload;
};

// The whole records at the start of `bytes`, up to the first that is torn or does not check.
void parse_records(const std::string& bytes, std::vector<JournalRecord>& out) {
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 0;
    uint64_t last = 0;
    while (bytes.size() - at >= kRecordHeader) {
        uint64_t len = get_le(p + at, 4);
        uint32_t crc = uint32_t(get_le(p + at + 4, 4));
        uint64_t seq = get_le(p + at + 8, 8);
        if (len > kMaxRecord || len > bytes.size() - at - kRecordHeader || seq <= last) break;
        if (prefs_crc32(p + at + 8, 8 + size_t(len)) != crc) break;
        out.push_back({seq, bytes.substr(at + kRecordHeader, size_t(len))});
        last = seq;
        at += kRecordHeader + size_t(len);
    }
}

// One journal file, reached through SQLite's file layer so that it meets the same disk (and,
// in the tests, the same simulated power cut) as the database.
class JournalFile {
public:
    JournalFile() = default;
    ~JournalFile() { close(); }
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    bool open(sqlite3_vfs* vfs, const std::string& path, std::string& why) {
        path_ = path;
        file_ = static_cast<sqlite3_file*>(std::calloc(1, size_t(vfs->szOsFile)));
        int out = 0;
        int rc =
            vfs->xOpen(vfs, path_.c_str(), file_,
                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_JOURNAL, &out);
        if (rc != SQLITE_OK) {
            if (file_->pMethods) file_->pMethods->xClose(file_);
            std::free(file_);
            file_ = nullptr;
            why = str("cannot open '", path_, "': ", sqlite3_errstr(rc));
            return false;
        }
        return true;
    }
    void close() {
        if (!file_) return;
        if (file_->pMethods) file_->pMethods->xClose(file_);
        std::free(file_);
        file_ = nullptr;
    }
    // One write for any record under 64 KB. The file layer cannot take 128 KB at once; a larger
    // record goes in pieces, and one torn by a kill between them is dropped whole.
    bool write(const std::string& bytes, int64_t at) {
        constexpr size_t kPiece = 64 << 10;
        for (size_t done = 0; done < bytes.size(); done += kPiece) {
            const size_t n = std::min(kPiece, bytes.size() - done);
            if (file_->pMethods->xWrite(file_, bytes.data() + done, int(n), at + int64_t(done)) !=
                SQLITE_OK)
                return false;
        }
        return true;
    }
    bool truncate() { return file_->pMethods->xTruncate(file_, 0) == SQLITE_OK; }
    // Back to its first length, in zeros over what was used: no record is read there any more.
    bool clear(int64_t used) {
        static const std::string zeros(size_t(kJournalFileBytes), '\0');
        sqlite3_int64 size = 0;
        if (file_->pMethods->xFileSize(file_, &size) != SQLITE_OK) return false;
        if (size > kJournalFileBytes &&
            file_->pMethods->xTruncate(file_, kJournalFileBytes) != SQLITE_OK)
            return false;
        if (size < kJournalFileBytes) used = kJournalFileBytes;
        return write(zeros.substr(0, size_t(std::min(used, kJournalFileBytes))), 0);
    }
    bool read_all(std::string& out) {
        sqlite3_int64 size = 0;
        if (file_->pMethods->xFileSize(file_, &size) != SQLITE_OK) return false;
        out.assign(size_t(std::min<sqlite3_int64>(size, kMaxRecord * 4ll)), '\0');
        if (out.empty()) return true;
        int rc = file_->pMethods->xRead(file_, out.data(), int(out.size()), 0);
        return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ;  // short reads are zero-filled
    }

private:
    std::string path_;  // the file layer keeps the name while the file is open
    sqlite3_file* file_ = nullptr;
};

// A record on its way from the main thread to the applier: a lock-free queue with one producer
// and one consumer, so a set never waits for the thread.
struct PendingRecord {
    std::atomic<PendingRecord*> next{nullptr};
    uint64_t seq = 0;  // 0: not in the journal (its write failed)
    std::string payload;
};

class RecordQueue {
public:
    RecordQueue() : head_(&stub_), tail_(&stub_) {}
    ~RecordQueue() {
        while (PendingRecord* r = pop()) delete r;
    }
    RecordQueue(const RecordQueue&) = delete;
    RecordQueue& operator=(const RecordQueue&) = delete;

    void push(PendingRecord* r) {
        r->next.store(nullptr, std::memory_order_relaxed);
        PendingRecord* prev = head_.exchange(r, std::memory_order_acq_rel);
        prev->next.store(r, std::memory_order_release);
    }
    // The oldest record, or null when none is ready (a push half done counts as none yet).
    PendingRecord* pop() {
        PendingRecord* tail = tail_;
        PendingRecord* next = tail->next.load(std::memory_order_acquire);
        if (tail == &stub_) {
            if (!next) return nullptr;
            tail_ = next;
            tail = next;
            next = next->next.load(std::memory_order_acquire);
        }
        if (next) {
            tail_ = next;
            return tail;
        }
        if (tail != head_.load(std::memory_order_acquire)) return nullptr;
        push(&stub_);
        next = tail->next.load(std::memory_order_acquire);
        if (next) {
            tail_ = next;
            return tail;
        }
        return nullptr;
    }

private:
    PendingRecord stub_;
    std::atomic<PendingRecord*> head_;
    PendingRecord* tail_;
};

constexpr const char* kJournalSuffix[2] = {"-sets1", "-sets2"};

class SqlitePrefs : public PrefsBackend {
public:
    explicit SqlitePrefs(std::string path) : path_(std::move(path)) {
        journal_path_[0] = path_ + kJournalSuffix[0];
        journal_path_[1] = path_ + kJournalSuffix[1];
        for (const std::string& p : {path_, journal_path_[0], journal_path_[1]})
            if (std::string bad = prefs_path_problem(p); !bad.empty()) {
                Log::error("preferences: " + bad + "; nothing there is touched");
                run_in_memory(p == path_ ? PrefsRows{} : prefs_salvage(path_), bad);
                return;
            }
        std::string why;
        PrefsFault fault = open(why);
        if (fault == PrefsFault::Damaged) fault = replace_damaged(why);
        if (fault == PrefsFault::None) fault = open_journal(why);
        if (fault == PrefsFault::None) return;
        owner_ = false;
        close_journal();
        close();
        if (!fallback_) {
            Log::warning(str("preferences: cannot use '", path_, "' now (", why,
                             "); it is kept as it is and tried again on the next start"));
            run_in_memory(prefs_salvage(path_), "'" + path_ + "' cannot be used now (" + why + ")");
        }
    }
    ~SqlitePrefs() override {
        if (depth_ > 0) {
            depth_ = 1;
            end_batch();
        }
        stop_applier();
        if (owner_ && !apply_failed_) {
            // Everything is applied and synced: the journal has nothing left to give.
            journal_[0].truncate();
            journal_[1].truncate();
        }
        close_journal();
        close();
    }

    std::optional<Value> read(const std::string& key) override {
        if (fallback_) return fallback_->read(key);
        auto it = view_.find(key);
        if (it == view_.end()) return std::nullopt;
        return it->second;
    }
    void write(const std::string& key, const Value& v) override {
        if (fallback_) return fallback_->write(key, v);
        view_[key] = v;
        encode_set(batch_, key, v);
        if (depth_ == 0) commit_record();
    }
    void erase(const std::string& key) override {
        if (fallback_) return fallback_->erase(key);
        view_.erase(key);
        encode_key(batch_, PrefsOp::Erase, key);
        if (depth_ == 0) commit_record();
    }
    void erase_all() override {
        if (fallback_) return fallback_->erase_all();
        view_.clear();
        batch_.push_back(char(PrefsOp::EraseAll));
        if (depth_ == 0) commit_record();
    }
    std::vector<std::pair<std::string, Value>> all() override {
        if (fallback_) return fallback_->all();
        return {view_.begin(), view_.end()};
    }
    void begin_batch() override {
        if (fallback_) return;
        ++depth_;
    }
    void end_batch() override {
        if (fallback_ || depth_ == 0 || --depth_ > 0) return;
        commit_record();
    }
    bool sync() override {
#ifdef __EMSCRIPTEN__
        // The copy to the browser's database finishes after this returns: the page cannot
        // wait for it here.
        if (!fallback_) persist_now();
#endif
        if (fallback_ || !owner_) return !fallback_;
        if (!applier_.joinable()) return !apply_failed_;
        const uint64_t target = pushed_;
        wake_applier();
        for (int waited = 0; applied_count_.load(std::memory_order_acquire) < target; ++waited) {
            if (waited > 10000) return false;  // ten seconds: the disk is not answering
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !apply_failed_;
    }
    std::string warning() const override {
        if (warning_.empty() && journal_failed_)
            return "Progress will not be saved: '" + journal_path_[active_] + "' cannot be written";
        return warning_;
    }

private:
    bool exec(const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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
        // Only the applier thread writes here, so every commit may wait for its sync: a
        // journal record is dropped only after its commit is on the disk.
        const char* setup =
#ifdef __EMSCRIPTEN__
            // No shared memory for a write-ahead log here; a rollback journal copies along
            // with the file, so a copy taken mid-transaction still rolls back on the next start.
            "PRAGMA journal_mode=DELETE;"
#else
            "PRAGMA journal_mode=WAL;"
#endif
            "PRAGMA synchronous=FULL;"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
            "value);"
            "CREATE TABLE IF NOT EXISTS prefs_applied (id INTEGER PRIMARY KEY, seq INTEGER NOT "
            "NULL);";
        if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return prefs_fault_of(sqlite3_extended_errcode(db_));
        }
        if (sqlite3_prepare_v2(db_,
                               "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                               -1, &put_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key=?1", -1, &del_, nullptr) !=
                SQLITE_OK ||
            sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs_applied(id, seq) VALUES(0, ?1)",
                               -1, &mark_, nullptr) != SQLITE_OK) {
            // Another program's database: not ours to move.
            why = str("unexpected layout: ", sqlite3_errmsg(db_));
            return PrefsFault::Unavailable;
        }
        return PrefsFault::None;
    }
    void close() {
        sqlite3_finalize(put_);
        sqlite3_finalize(del_);
        sqlite3_finalize(mark_);
        put_ = del_ = mark_ = nullptr;
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    // The file is damaged: its readable keys go into a fresh file in its place.
    PrefsFault replace_damaged(std::string& why) {
        close();
        Log::warning(str("preferences: '", path_, "' is damaged (", why, ")"));
        PrefsRows saved = prefs_salvage(path_);
        std::string aside;
        if (!set_aside(aside)) {
            run_in_memory(std::move(saved),
                          "'" + path_ + "' is damaged and could not be moved aside");
            why.clear();
            return PrefsFault::Unavailable;
        }
        if (open(why) != PrefsFault::None) {
            close();
            Log::error(str("preferences: cannot create a fresh '", path_, "' (", why, ")"));
            run_in_memory(std::move(saved), "'" + path_ + "' cannot be created (" + why + ")");
            why.clear();
            return PrefsFault::Unavailable;
        }
        bool ok = exec("BEGIN IMMEDIATE");
        for (auto& [k, v] : saved) ok = ok && put(k, v);
        if (!ok || !exec("COMMIT")) {
            exec("ROLLBACK");
            Log::error(str("preferences: the kept keys were not saved: ", sqlite3_errmsg(db_)));
        }
        Log::warning(str("preferences: moved the damaged file to '", aside,
                         "' and started a fresh store with the ", saved.size(),
                         " keys it still held"));
        return PrefsFault::None;
    }

    // Opens both journal files. The first store to open a file owns its journal: it applies
    // what a killed run left and runs the applier. Another store on the same file meanwhile
    // (a second process, a tool) reads the owner's unapplied records and writes straight to
    // the database, waiting for each sync.
    PrefsFault open_journal(std::string& why) {
#ifdef __EMSCRIPTEN__
        // One page, one thread, and the file is on the disk only once the page copies it: the
        // journal would add nothing. Sets go straight to the file, as a second store's do.
        owner_ = false;
        if (!load_view()) {
            why = sqlite3_errmsg(db_);
            return prefs_fault_of(sqlite3_extended_errcode(db_));
        }
        return PrefsFault::None;
#endif
        for (int k = 0; k < 2; ++k) {
            int fd = ::open(journal_path_[k].c_str(),
                            O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
            struct stat st {};
            if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                why = fd < 0 ? str("cannot open '", journal_path_[k], "': ", std::strerror(errno))
                             : str("'", journal_path_[k], "' is not a regular file");
                if (fd >= 0) ::close(fd);
                return PrefsFault::Unavailable;
            }
            if (k == 0) {
                lock_fd_ = fd;
            } else {
                ::close(fd);
            }
        }
        owner_ = ::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0;
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        for (int k = 0; k < 2; ++k)
            if (!journal_[k].open(vfs, journal_path_[k], why)) return PrefsFault::Unavailable;

        std::vector<JournalRecord> records;
        for (int k = 0; k < 2; ++k) {
            std::string bytes;
            if (!journal_[k].read_all(bytes)) {
                why = str("cannot read '", journal_path_[k], "'");
                return PrefsFault::Unavailable;
            }
            parse_records(bytes, records);
        }
        std::sort(records.begin(), records.end(),
                  [](const JournalRecord& a, const JournalRecord& b) { return a.seq < b.seq; });
        std::optional<uint64_t> applied = applied_seq();
        uint64_t next = applied ? *applied + 1 : records.empty() ? 1 : records.front().seq;
        size_t first = 0;
        while (first < records.size() && records[first].seq < next) ++first;
        size_t end = first;
        std::vector<PrefsChange> changes;
        while (end < records.size() && records[end].seq == next + (end - first) &&
               decode_changes(records[end].payload, changes))
            ++end;

        if (owner_) {
            // Records past a gap are given up, and their numbers with them: a later record must
            // never take the number of one whose bytes may still lie in a file.
            const uint64_t base = applied.value_or(0);
            uint64_t last = base;
            for (auto& r : records) last = std::max(last, r.seq);
            if (end > first || last != base) {
                bool ok = exec("BEGIN IMMEDIATE");
                for (size_t r = first; ok && r < end; ++r) ok = apply(records[r].payload);
                ok = ok && mark_applied(last) && exec("COMMIT");
                if (!ok) {
                    why = str("cannot apply its journal: ", sqlite3_errmsg(db_));
                    exec("ROLLBACK");
                    return prefs_fault_of(sqlite3_extended_errcode(db_));
                }
                if (end > first)
                    Log::info(str("preferences: applied ", end - first,
                                  " journal records a previous run left"));
            }
            seq_ = last;
            applied_seq_ = last;
            // Applied and synced (or stale, or unreadable): nothing in either file is needed.
            if (!journal_[0].truncate() || !journal_[1].truncate() ||
                !journal_[0].clear(kJournalFileBytes) || !journal_[1].clear(kJournalFileBytes)) {
                why = str("cannot empty '", journal_path_[0], "'");
                return PrefsFault::Unavailable;
            }
            clean_[1].store(true);
        }
        if (!load_view()) {
            why = sqlite3_errmsg(db_);
            return prefs_fault_of(sqlite3_extended_errcode(db_));
        }
        if (!owner_) {
            // The owner's records not yet applied: read as they will be once it applies them.
            for (size_t r = first; r < end; ++r) {
                decode_changes(records[r].payload, changes);
                for (auto& c : changes) apply_to_view(c);
            }
            Log::info(str("preferences: '", path_,
                          "' is open in another store; sets here go straight to the file"));
        }
        return PrefsFault::None;
    }
    void close_journal() {
        journal_[0].close();
        journal_[1].close();
        if (lock_fd_ >= 0) ::close(lock_fd_);  // releases the owner's lock
        lock_fd_ = -1;
    }

    std::optional<uint64_t> applied_seq() {
        sqlite3_stmt* st = nullptr;
        std::optional<uint64_t> out;
        if (sqlite3_prepare_v2(db_, "SELECT seq FROM prefs_applied WHERE id=0", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = uint64_t(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    bool load_view() {
        view_.clear();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr) !=
            SQLITE_OK)
            return false;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (k) view_[k] = prefs_column_value(st, 1, 2);
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }
    void apply_to_view(const PrefsChange& c) {
        switch (c.op) {
            case PrefsOp::Set:
                view_[c.key] = c.value;
                break;
            case PrefsOp::Erase:
                view_.erase(c.key);
                break;
            case PrefsOp::EraseAll:
                view_.clear();
                break;
        }
    }

    // Database writes: on the opening thread, then on the applier only.
    bool put(const std::string& key, const Value& v) {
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
        bool ok = sqlite3_step(put_) == SQLITE_DONE;
        sqlite3_reset(put_);
        return ok;
    }
    bool apply(const std::string& payload) {
        std::vector<PrefsChange> changes;
        if (!decode_changes(payload, changes)) return true;  // checked before it was queued
        for (auto& c : changes) {
            bool ok = true;
            switch (c.op) {
                case PrefsOp::Set:
                    ok = put(c.key, c.value);
                    break;
                case PrefsOp::Erase:
                    sqlite3_reset(del_);
                    sqlite3_bind_text(del_, 1, c.key.c_str(), int(c.key.size()), SQLITE_TRANSIENT);
                    ok = sqlite3_step(del_) == SQLITE_DONE;
                    sqlite3_reset(del_);
                    break;
                case PrefsOp::EraseAll:
                    ok = exec("DELETE FROM prefs");
                    break;
            }
            if (!ok) return false;
        }
        return true;
    }
    bool mark_applied(uint64_t seq) {
        sqlite3_reset(mark_);
        sqlite3_bind_int64(mark_, 1, sqlite3_int64(seq));
        bool ok = sqlite3_step(mark_) == SQLITE_DONE;
        sqlite3_reset(mark_);
        return ok;
    }

    // The pending changes as one record: all of a batch or none of it.
    void commit_record() {
        if (batch_.empty()) return;
        if (!owner_) {
            std::string payload;
            payload.swap(batch_);
            // Not the journal's owner: straight to the file, synced before returning.
            bool ok = exec("BEGIN IMMEDIATE") && apply(payload) && exec("COMMIT");
            if (!ok) {
                Log::error(str("preferences: a set was not saved: ", sqlite3_errmsg(db_)));
                exec("ROLLBACK");
            }
#ifdef __EMSCRIPTEN__
            if (ok) persist_soon();
#endif
            return;
        }
        // A record the applier is done with, so that neither thread frees what the other
        // allocated (the allocator's lock would then be shared between them).
        PendingRecord* r = spent_.pop();
        if (!r) r = new PendingRecord;
        r->seq = ++seq_;
        r->payload.assign(batch_);
        batch_.clear();
        frame_record(r->seq, r->payload, frame_);
        const std::string& bytes = frame_;
        rotate_if_due(int64_t(bytes.size()));
        if (journal_[active_].write(bytes, offset_[active_])) {
            offset_[active_] += int64_t(bytes.size());
            last_in_[active_] = r->seq;
            journal_failed_ = false;
        } else {
            // Not in the journal: the applier still saves it, but a kill before then loses it.
            --seq_;
            r->seq = 0;
            // Until a write succeeds again the menu says so.
            if (!journal_failed_)
                Log::error(str("preferences: cannot write to '", journal_path_[active_], "'"));
            journal_failed_ = true;
        }
        if (!applier_.joinable()) applier_ = std::thread([this] { run_applier(); });
        queue_.push(r);
        ++pushed_;
        // The applier looks for records on its own: waking it from here would let it take the
        // main thread's core in the middle of a frame.
        pushed_count_.store(pushed_, std::memory_order_release);
    }
    // Moves on to the other file once the applier has emptied it; the one left behind is
    // emptied in turn once everything in it is applied.
    void rotate_if_due(int64_t next_bytes) {
        const int other = 1 - active_;
        if (offset_[active_] + next_bytes <= kJournalFileBytes ||
            !clean_[other].load(std::memory_order_acquire))
            return;
        clean_[other].store(false, std::memory_order_relaxed);
        retire_seq_[active_].store(last_in_[active_], std::memory_order_relaxed);
        retire_bytes_[active_].store(offset_[active_], std::memory_order_relaxed);
        retired_[active_].store(true, std::memory_order_release);
        active_ = other;
        offset_[active_] = 0;
    }
    // For sync() and closing only, never for a set.
    void wake_applier() {
        {
            std::lock_guard<std::mutex> lock(wake_mutex_);
            ++wake_;
        }
        wake_cv_.notify_one();
    }
    void stop_applier() {
        if (!applier_.joinable()) return;
        stopping_.store(true, std::memory_order_release);
        wake_applier();
        applier_.join();
    }

    void run_applier() {
        // Behind the frame: when both want one core, the main thread gets it.
#ifndef __EMSCRIPTEN__
        ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 10);
#endif
        std::vector<PendingRecord*> held;
        uint64_t taken = 0;
        bool reported = false;
        auto idle = std::chrono::milliseconds(1);
        for (;;) {
            uint64_t seen = 0;
            {
                std::lock_guard<std::mutex> lock(wake_mutex_);
                seen = wake_;
            }
            const bool stopping = stopping_.load(std::memory_order_acquire);
            const uint64_t pushed = pushed_count_.load(std::memory_order_acquire);
            const uint64_t before = taken;
            while (taken < pushed) {
                PendingRecord* r = queue_.pop();
                if (!r) {
                    std::this_thread::yield();  // a push half done
                    continue;
                }
                held.push_back(r);
                ++taken;
            }
            if (!held.empty()) {
                if (apply_held(held)) {
                    for (PendingRecord* r : held) spent_.push(r);
                    held.clear();
                    applied_count_.store(taken, std::memory_order_release);
                    apply_failed_ = false;
                    reported = false;
                } else {
                    if (!reported)
                        Log::error(str("preferences: cannot save to '", path_,
                                       "' now: ", apply_error_, "; trying again"));
                    reported = true;
                    apply_failed_ = true;
                    if (stopping) break;  // left in the journal for the next start
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    continue;
                }
            }
            if (stopping && taken == pushed_count_.load(std::memory_order_acquire)) break;
            // A commit's sync makes the file system commit its own journal, which a set may
            // meet (as a file's time is updated): at most one every 10 ms while sets come.
            // Idle, it looks every millisecond at first, backing off to every 8.
            idle = taken == before ? std::min(idle * 2, std::chrono::milliseconds(8))
                                   : std::chrono::milliseconds(10);
            std::unique_lock<std::mutex> lock(wake_mutex_);
            wake_cv_.wait_for(lock, idle, [&] { return wake_ != seen; });
            if (taken != before) idle = std::chrono::milliseconds(1);
        }
        for (PendingRecord* r : held) delete r;
    }
    // One transaction for everything queued; its commit syncs. Then a retired journal file
    // whose records are all applied is emptied.
    bool apply_held(const std::vector<PendingRecord*>& held) {
        // Only the last change of each key reaches the file, so a writer that never pauses
        // costs the applier one row per key a round, however many sets it made.
        uint64_t last = 0;
        bool erase_all = false;
        std::map<std::string, std::optional<Value>> latest;
        std::vector<PrefsChange> changes;
        for (PendingRecord* r : held) {
            if (r->seq) last = r->seq;
            if (!decode_changes(r->payload, changes)) continue;
            for (auto& c : changes) switch (c.op) {
                    case PrefsOp::Set:
                        latest[c.key] = std::move(c.value);
                        break;
                    case PrefsOp::Erase:
                        latest[c.key] = std::nullopt;
                        break;
                    case PrefsOp::EraseAll:
                        erase_all = true;
                        latest.clear();
                        break;
                }
        }
        bool ok = exec("BEGIN IMMEDIATE") && (!erase_all || exec("DELETE FROM prefs"));
        for (auto& [key, v] : latest) {
            if (!ok) break;
            if (v) {
                ok = put(key, *v);
            } else {
                sqlite3_reset(del_);
                sqlite3_bind_text(del_, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
                ok = sqlite3_step(del_) == SQLITE_DONE;
                sqlite3_reset(del_);
            }
        }
        ok = ok && (last == 0 || mark_applied(last)) && exec("COMMIT");
        if (!ok) {
            apply_error_ = sqlite3_errmsg(db_);
            exec("ROLLBACK");
            return false;
        }
        if (last) applied_seq_ = last;
        for (int k = 0; k < 2; ++k) {
            if (!retired_[k].load(std::memory_order_acquire) ||
                applied_seq_ < retire_seq_[k].load(std::memory_order_relaxed))
                continue;
            if (!journal_[k].clear(retire_bytes_[k].load(std::memory_order_relaxed))) continue;
            retired_[k].store(false, std::memory_order_relaxed);
            clean_[k].store(true, std::memory_order_release);
        }
        return true;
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
        // SQLite's journal belongs to the damaged file; a stale one must not meet the fresh
        // store. The store's own journal is kept: its records are applied to the fresh one.
        std::error_code ec;
        int werr = 0;
        if (fs::exists(path_ + "-wal", ec) &&
            !prefs_move_no_replace(path_ + "-wal", aside + "-wal", werr))
            fs::remove(path_ + "-wal", ec);
        fs::remove(path_ + "-shm", ec);
        return true;
    }

    std::string path_;
    std::string journal_path_[2];
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* mark_ = nullptr;
    std::string warning_;
    std::unique_ptr<PrefsBackend> fallback_;

    // The main thread's side.
    std::map<std::string, Value> view_;  // every key, with the sets not yet applied
    std::string batch_;                  // changes of the open batch, encoded
    std::string frame_;                  // the record being written
    int depth_ = 0;
    bool owner_ = false;
    int lock_fd_ = -1;
    JournalFile journal_[2];
    int active_ = 0;
    int64_t offset_[2] = {0, 0};
    uint64_t last_in_[2] = {0, 0};
    uint64_t seq_ = 0;
    uint64_t pushed_ = 0;
    bool journal_failed_ = false;

    // Shared with the applier, without locks.
    RecordQueue queue_;
    RecordQueue spent_;  // back from the applier, for the main thread to fill again
    std::atomic<uint64_t> pushed_count_{0};
    std::atomic<uint64_t> applied_count_{0};
    std::mutex wake_mutex_;  // sync() and closing wake the applier; sets never do
    std::condition_variable wake_cv_;
    uint64_t wake_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> clean_[2] = {false, false};    // emptied by the applier, free to use
    std::atomic<bool> retired_[2] = {false, false};  // left behind by the main thread
    std::atomic<uint64_t> retire_seq_[2] = {0, 0};   // the last record in a retired file
    std::atomic<int64_t> retire_bytes_[2] = {0, 0};  // and where its records end
    std::atomic<bool> apply_failed_{false};

    // The applier's side.
    uint64_t applied_seq_ = 0;
    std::string apply_error_;
    std::thread applier_;
};

}  // namespace

std::unique_ptr<PrefsBackend> make_memory_prefs() {
    return std::make_unique<MemoryPrefs>();
}
std::unique_ptr<PrefsBackend> make_sqlite_prefs(const std::string& path) {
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
#ifdef __EMSCRIPTEN__
    // The folder the page keeps in the browser's database.
    return "/persist";
#endif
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
