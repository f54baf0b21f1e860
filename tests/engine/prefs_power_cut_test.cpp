// The preference store through a power cut: a file layer under SQLite (and the store's own
// journal) remembers what each file held at its last sync; at a chosen write it captures what
// the disk would hold if the power went then (every synced byte, any part of the rest), and
// the store is opened again on that.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "support/prefs_values.h"
#include "support/sqlite_integrity.h"
#include "support/temp_path.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct PendingOp {
    bool truncate = false;
    sqlite3_int64 at = 0;
    std::string bytes;
};

struct DiskFile {
    std::string synced;  // what survives a power cut for certain
    std::vector<PendingOp> pending;
    bool exists = true;
};

// What the power cut leaves of each file: the synced bytes, then each later write kept,
// dropped or torn at a 512-byte boundary (in the order they were made).
std::string after_cut(const DiskFile& f, std::mt19937& rng) {
    std::string out = f.synced;
    for (const PendingOp& op : f.pending) {
        const int fate = int(rng() % 4);  // 0, 1 kept; 2 dropped; 3 torn
        if (fate == 2) continue;
        if (op.truncate) {
            out.resize(size_t(op.at));
            continue;
        }
        std::string bytes = op.bytes;
        if (fate == 3 && bytes.size() > 1) {
            size_t keep = 1 + size_t(rng() % (bytes.size() - 1));
            if (keep >= 512) keep -= keep % 512;
            bytes.resize(keep);
        }
        if (out.size() < size_t(op.at) + bytes.size()) out.resize(size_t(op.at) + bytes.size());
        out.replace(size_t(op.at), bytes.size(), bytes);
    }
    return out;
}

std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The simulated disk. One at a time; the tests register it as SQLite's default file layer.
struct PowerCut {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    std::mutex mutex;
    std::map<std::string, DiskFile> files;
    long ops_left = -1;  // writes, truncations and syncs until the cut; -1: never
    bool down = false;
    std::map<std::string, std::string> image;  // path -> bytes on the disk after the cut
    std::mt19937 rng;

    // Counts one change to the disk; true once the power has gone (the change is not kept).
    bool tick() {
        if (down) return true;
        if (ops_left > 0 && --ops_left == 0) {
            down = true;
            for (auto& [path, f] : files)
                if (f.exists) image[path] = after_cut(f, rng);
            return true;
        }
        return false;
    }
};

PowerCut* g_cut = nullptr;

struct CutFile {
    sqlite3_file base;
    sqlite3_file* real;
    std::string* path;  // null for nameless temporary files
};

sqlite3_file* real_of(sqlite3_file* f) {
    return reinterpret_cast<CutFile*>(f)->real;
}
std::string* path_of(sqlite3_file* f) {
    return reinterpret_cast<CutFile*>(f)->path;
}

int cut_close(sqlite3_file* f) {
    int rc = real_of(f)->pMethods ? real_of(f)->pMethods->xClose(real_of(f)) : SQLITE_OK;
    std::free(real_of(f));
    delete path_of(f);
    return rc;
}
int cut_read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return real_of(f)->pMethods->xRead(real_of(f), out, n, at);
}
int cut_write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    if (path_of(f)) {
        std::lock_guard<std::mutex> lock(g_cut->mutex);
        if (!g_cut->tick())
            g_cut->files[*path_of(f)].pending.push_back(
                {false, at, std::string(static_cast<const char*>(in), size_t(n))});
    }
    return real_of(f)->pMethods->xWrite(real_of(f), in, n, at);
}
int cut_truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (path_of(f)) {
        std::lock_guard<std::mutex> lock(g_cut->mutex);
        if (!g_cut->tick()) g_cut->files[*path_of(f)].pending.push_back({true, size, {}});
    }
    return real_of(f)->pMethods->xTruncate(real_of(f), size);
}
int cut_sync(sqlite3_file* f, int) {
    if (path_of(f)) {
        std::lock_guard<std::mutex> lock(g_cut->mutex);
        if (!g_cut->tick()) {
            DiskFile& d = g_cut->files[*path_of(f)];
            d.synced = slurp(*path_of(f));  // the process's view is exactly what was written
            d.pending.clear();
        }
    }
    return SQLITE_OK;  // the real flush changes nothing the test reads
}
int cut_file_size(sqlite3_file* f, sqlite3_int64* size) {
    return real_of(f)->pMethods->xFileSize(real_of(f), size);
}
int cut_lock(sqlite3_file* f, int l) {
    return real_of(f)->pMethods->xLock(real_of(f), l);
}
int cut_unlock(sqlite3_file* f, int l) {
    return real_of(f)->pMethods->xUnlock(real_of(f), l);
}
int cut_check_reserved(sqlite3_file* f, int* out) {
    return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out);
}
int cut_file_control(sqlite3_file* f, int op, void* arg) {
    if (op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_OK;  // would grow the file behind our back
    return real_of(f)->pMethods->xFileControl(real_of(f), op, arg);
}
int cut_sector_size(sqlite3_file* f) {
    return real_of(f)->pMethods->xSectorSize(real_of(f));
}
int cut_device(sqlite3_file* f) {
    return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f));
}
int cut_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real_of(f)->pMethods->xShmMap(real_of(f), region, size, extend, out);
}
int cut_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real_of(f)->pMethods->xShmLock(real_of(f), offset, n, flags);
}
void cut_shm_barrier(sqlite3_file* f) {
    real_of(f)->pMethods->xShmBarrier(real_of(f));
}
int cut_shm_unmap(sqlite3_file* f, int del) {
    return real_of(f)->pMethods->xShmUnmap(real_of(f), del);
}

// Version 2: no memory-mapped reads, so every byte goes through the calls above.
const sqlite3_io_methods kCutMethods = {2,
                                        cut_close,
                                        cut_read,
                                        cut_write,
                                        cut_truncate,
                                        cut_sync,
                                        cut_file_size,
                                        cut_lock,
                                        cut_unlock,
                                        cut_check_reserved,
                                        cut_file_control,
                                        cut_sector_size,
                                        cut_device,
                                        cut_shm_map,
                                        cut_shm_lock,
                                        cut_shm_barrier,
                                        cut_shm_unmap,
                                        nullptr,
                                        nullptr};

int cut_open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
    auto* cf = reinterpret_cast<CutFile*>(f);
    cf->base.pMethods = nullptr;
    cf->real = static_cast<sqlite3_file*>(std::calloc(1, size_t(g_cut->real->szOsFile)));
    cf->path = nullptr;
    int rc = g_cut->real->xOpen(g_cut->real, name, cf->real, flags, out_flags);
    if (rc != SQLITE_OK) {
        if (cf->real->pMethods) cf->real->pMethods->xClose(cf->real);
        std::free(cf->real);
        return rc;
    }
    if (name && !(flags & SQLITE_OPEN_DELETEONCLOSE)) {
        cf->path = new std::string(name);
        std::lock_guard<std::mutex> lock(g_cut->mutex);
        DiskFile& d = g_cut->files[name];
        if (!d.exists || (d.synced.empty() && d.pending.empty())) {
            d = DiskFile{};
            d.synced = slurp(name);  // what was there before the test's run is on the disk
        }
    }
    f->pMethods = &kCutMethods;
    return SQLITE_OK;
}
int cut_delete(sqlite3_vfs*, const char* name, int sync_dir) {
    {
        std::lock_guard<std::mutex> lock(g_cut->mutex);
        if (!g_cut->tick()) {
            DiskFile& d = g_cut->files[name];
            d = DiskFile{};
            d.exists = false;
        }
    }
    return g_cut->real->xDelete(g_cut->real, name, sync_dir);
}

// Installs the simulated disk as SQLite's default for its lifetime.
struct PowerCutScope {
    PowerCut cut;
    explicit PowerCutScope(long ops, unsigned seed) {
        cut.real = sqlite3_vfs_find("unix");
        cut.vfs = *cut.real;
        cut.vfs.zName = "power-cut";
        cut.vfs.szOsFile = int(sizeof(CutFile));
        cut.vfs.pNext = nullptr;
        cut.vfs.xOpen = cut_open;
        cut.vfs.xDelete = cut_delete;
        cut.ops_left = ops;
        cut.rng.seed(seed);
        g_cut = &cut;
        sqlite3_vfs_register(&cut.vfs, 1);
    }
    ~PowerCutScope() {
        sqlite3_vfs_unregister(&cut.vfs);
        sqlite3_vfs_register(cut.real, 1);
        g_cut = nullptr;
    }
    // Puts the disk as the cut left it in place of the files the run wrote.
    void restore_image() {
        for (auto& [path, f] : cut.files) {
            std::error_code ec;
            if (path.find("/check/") != std::string::npos) continue;
            auto it = cut.image.find(path);
            if (it == cut.image.end()) {
                if (!f.exists) fs::remove(path, ec);
                continue;
            }
            std::ofstream(path, std::ios::binary | std::ios::trunc) << it->second;
        }
    }
};

struct PrefsPowerCut : ::testing::Test {
    std::string dir, store;
    void SetUp() override {
        dir = test::unique_temp_dir();
        store = dir + "/prefs.sqlite3";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// A game's writes: a batch of two keys that must agree, then a counter, syncing now and then.
// Returns the highest counter known to be synced before the cut.
long long play(PrefsBackend& p, PowerCut& cut, long long& next, int rounds, int sync_every) {
    long long synced = 0;
    for (int r = 0; r < rounds; ++r) {
        const long long i = next++;
        p.begin_batch();
        p.write("CashA", eng::test::int_value(i));
        p.write("CashB", eng::test::int_value(i));
        p.end_batch();
        p.write("Counter", eng::test::int_value(i));
        if (r % sync_every == sync_every - 1 && p.sync()) {
            std::lock_guard<std::mutex> lock(cut.mutex);
            if (!cut.down) synced = i;
        }
    }
    return synced;
}

}  // namespace

// Two power cuts in a row at many points: during the sets, during the applier's commits and
// journal rotation, and (the second) during the open that applies what the first left. Each
// time the store opens undamaged, with every synced set, and what it holds is a prefix of the
// sets made: a batch whole, the counter no further than the batch after it.
TEST_F(PrefsPowerCut, AtAnyMomentTheStoreOpensUndamagedWithEverySyncedSet) {
    Log::capture(true);  // a cut in the middle of things makes the store log; that is fine
    int cuts_landed = 0;
    struct Span {
        long from, to, step;  // where the first cut falls, counted in changes to the disk
        int rounds, sync_every;
    };
    // Short runs cut everywhere; long ones (two records a round, about 90 bytes) cut around
    // the moment the first journal file is full and the applier clears it.
    const Span spans[] = {{1, 260, 3, 40, 5}, {16000, 30000, 700, 15000, 500}};
    for (const Span& span : spans)
        for (long first = span.from; first <= span.to; first += span.step) {
            SCOPED_TRACE("first cut at change " + std::to_string(first));
            fs::remove_all(dir);
            fs::create_directories(dir);
            long long next = 1, synced = 0, made = 0;  // counter values
            long long start_a = 0, start_c = 0;        // where the run began
            const long second = 1 + (first * 7) % 40;
            for (long cut_at : {first, second}) {
                {
                    PowerCutScope scope(cut_at, unsigned(first * 31 + cut_at));
                    {
                        auto p = make_sqlite_prefs(store);
                        // On from what the last cut left.
                        start_a = eng::test::read_int(*p, "CashA", 0);
                        start_c = eng::test::read_int(*p, "Counter", 0);
                        next = start_a + 1;
                        synced = std::max(synced,
                                          play(*p, scope.cut, next, span.rounds, span.sync_every));
                        made = std::max(made, next - 1);
                    }
                    if (!scope.cut.down) continue;  // the run ended before this cut
                    ++cuts_landed;
                    scope.restore_image();
                }
                std::error_code ec;
                fs::remove(store + "-shm", ec);  // shared memory does not outlive the power
                // Checked on a copy: the next run starts from the disk exactly as the cut left it.
                const std::string check_dir = dir + "/check", check = check_dir + "/prefs.sqlite3";
                fs::remove_all(check_dir, ec);
                fs::create_directories(check_dir);
                for (auto& e : fs::directory_iterator(dir))
                    if (e.is_regular_file())
                        fs::copy_file(e.path(), check_dir / e.path().filename());
                ASSERT_EQ(eng::test::sqlite_integrity(check), "ok");
                auto p = make_sqlite_prefs(check);
                ASSERT_EQ(p->warning(), "");
                const long long a = eng::test::read_int(*p, "CashA", 0),
                                b = eng::test::read_int(*p, "CashB", 0),
                                c = eng::test::read_int(*p, "Counter", 0);
                EXPECT_EQ(a, b) << "a batch landed in part";
                EXPECT_GE(c, synced) << "a synced set was lost";
                EXPECT_LE(a, made);
                // Nothing of the run, its first batch alone, or a batch and at most the counter
                // after it.
                const bool prefix = (a == start_a && c == start_c) ||
                                    (a == start_a + 1 && c == start_c) ||
                                    (a > start_a && (c == a || c == a - 1));
                EXPECT_TRUE(prefix) << "not a prefix of the sets: " << a << " " << c << " from "
                                    << start_a << " " << start_c;
                p.reset();
                EXPECT_EQ(eng::test::sqlite_integrity(check), "ok");
                for (auto& e : fs::directory_iterator(check_dir))
                    EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos);
                fs::remove_all(check_dir, ec);
            }
        }
    Log::capture(false);
    EXPECT_GT(cuts_landed, 100);  // the cuts fell inside the runs, not after them
}
