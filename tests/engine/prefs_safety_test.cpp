// The preference store against real files: what may be moved aside, what must be left alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "support/harness.h"
#include "support/temp_path.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

PrefsBackend::Value int_value(long long v) {
    PrefsBackend::Value out;
    out.type = PrefsBackend::Type::Int;
    out.i = v;
    return out;
}

long long read_int(PrefsBackend& p, const std::string& key, long long def = -1) {
    auto v = p.read(key);
    return v && v->type == PrefsBackend::Type::Int ? v->i : def;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct PrefsSafety : ::testing::Test {
    fs::path dir;
    fs::path store;
    void SetUp() override {
        dir = test::unique_temp_dir();
        store = dir / "prefs.sqlite3";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // A player's progress: level 2 open, 18600 cash.
    void write_progress() {
        auto p = make_sqlite_prefs(store.string());
        p->write("UnlockedLevels", int_value(2));
        p->write("TotalCashA", int_value(18600));
        p->write("TotalCashB", int_value(7));
        ASSERT_EQ(p->warning(), "");
    }
    std::vector<std::string> set_aside_files() {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) {
            auto n = e.path().filename().string();
            if (n.find(".damaged-") != std::string::npos && n.find("-wal") == std::string::npos)
                out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    void expect_progress_kept() {
        EXPECT_TRUE(set_aside_files().empty());
        auto p = make_sqlite_prefs(store.string());
        EXPECT_EQ(p->warning(), "");
        EXPECT_EQ(read_int(*p, "UnlockedLevels"), 2);
        EXPECT_EQ(read_int(*p, "TotalCashA"), 18600);
    }
};

// Runs `child` in a forked process and returns its exit status (the child's limits and any
// abrupt end stay there).
int in_child(const std::function<int()>& child) {
    pid_t pid = fork();
    if (pid == 0) _exit(child());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace

TEST_F(PrefsSafety, FoldersFifosAndDevicesAreRefusedAndLeftAlone) {
    fs::create_directories(dir / "work");
    std::ofstream(dir / "work" / "notes.txt") << "mine";
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string path, what;
    } cases[] = {{(dir / "work").string(), "a folder"},
                 {(dir / "fifo").string(), "a FIFO"},
                 {"/dev/null", "a device"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why = prefs_path_problem(c.path);
        EXPECT_NE(why.find(c.path), std::string::npos) << why;
        EXPECT_NE(why.find(c.what), std::string::npos) << why;
        auto p = make_sqlite_prefs(c.path);  // even when asked directly, nothing is moved
        EXPECT_NE(p->warning(), "");
        p->write("k", int_value(1));
        EXPECT_EQ(read_int(*p, "k"), 1);
    }
    EXPECT_EQ(slurp(dir / "work" / "notes.txt"), "mine");
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(set_aside_files().empty());
    EXPECT_EQ(prefs_path_problem(store.string()), "");  // not there yet: fine
    write_progress();
    EXPECT_EQ(prefs_path_problem(store.string()), "");
}

TEST_F(PrefsSafety, TemporaryConditionsKeepTheFileAndRunInMemory) {
    struct Case {
        const char* name;
        std::function<void()> start, stop;  // the condition, around the open
    };
    sqlite3* holder = nullptr;
    const Case cases[] = {
        {"another process's lock",
         [&] {
             ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(holder,
                                    "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                    "UPDATE prefs SET value=value;",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         [&] {
             sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(holder);
             holder = nullptr;
         }},
        {"a -wal path that is a folder", [&] { fs::create_directories(store.string() + "-wal/x"); },
         [&] { fs::remove_all(store.string() + "-wal"); }},
    };
    write_progress();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        {
            auto p = make_sqlite_prefs(store.string());
            EXPECT_NE(p->warning().find("will not be saved"), std::string::npos) << p->warning();
            p->write("TotalCashA", int_value(1));  // kept in memory only
        }
        c.stop();
        expect_progress_kept();
    }
}

TEST_F(PrefsSafety, AFullDiskKeepsTheFileOnEveryLaunch) {
    write_progress();
    // A file-size limit of 0 makes every write fail as a full disk would.
    auto launch = [&] {
        return in_child([&] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit lim{0, 0};
            setrlimit(RLIMIT_FSIZE, &lim);
            auto p = make_sqlite_prefs(store.string());
            return p->warning().empty() ? 1 : 0;
        });
    };
    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(launch(), 0);  // two launches in one second
    expect_progress_kept();
}

TEST_F(PrefsSafety, ReadOnlyFolderKeepsTheFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    write_progress();
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    {
        auto p = make_sqlite_prefs(store.string());
        EXPECT_NE(p->warning(), "");
    }
    fs::permissions(dir, fs::perms::owner_all);
    expect_progress_kept();
}

TEST_F(PrefsSafety, SetAsideCopiesNeverOverwriteEachOther) {
    const std::string damaged[] = {std::string(4096, '\x7f') + "first",
                                   std::string(4096, '\x7e') + "second",
                                   std::string(4096, '\x7d') + "third"};
    Log::capture(true);
    for (auto& bytes : damaged) {
        std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes;
        Log::clear_captured();
        auto p = make_sqlite_prefs(store.string());
        EXPECT_EQ(p->warning(), "");  // a fresh file took the damaged one's place
        EXPECT_TRUE(Log::contains("moved the damaged file"));
    }
    Log::capture(false);
    auto files = set_aside_files();
    ASSERT_EQ(files.size(), 3u);
    std::set<std::string> contents;
    for (auto& f : files) contents.insert(slurp(dir / f));
    EXPECT_EQ(contents, (std::set<std::string>{damaged[0], damaged[1], damaged[2]}));
}

namespace {

// Renames the key-index entry of `from` to `to` (same length) inside the file: the index then
// holds one key twice and misses the other, while the rows themselves are whole.
void break_key_index(const fs::path& file, const std::string& from, const std::string& to,
                     bool in_rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    const char* q = in_rows ? "SELECT rootpage FROM sqlite_schema WHERE name='prefs'"
                            : "SELECT rootpage FROM sqlite_schema WHERE type='index' AND "
                              "tbl_name='prefs'";
    ASSERT_EQ(sqlite3_prepare_v2(db, q, -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    int page = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::string bytes = slurp(file);
    const size_t size = 4096, at = size_t(page - 1) * size;
    size_t hit = bytes.find(from, at);
    ASSERT_TRUE(hit != std::string::npos && hit < at + size);
    bytes.replace(hit, to.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    std::string out = "?";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST_F(PrefsSafety, ABrokenKeyIndexIsRebuiltSoNoKeyReadsAsMissing) {
    write_progress();
    break_key_index(store, "TotalCashB", "TotalCashA", false);
    ASSERT_NE(integrity(store).find("non-unique entry"), std::string::npos);
    {
        auto p = make_sqlite_prefs(store.string());
        EXPECT_EQ(p->warning(), "");
        EXPECT_EQ(read_int(*p, "TotalCashA"), 18600);
        EXPECT_EQ(read_int(*p, "TotalCashB"), 7);
        EXPECT_EQ(read_int(*p, "UnlockedLevels"), 2);
    }
    EXPECT_EQ(integrity(store), "ok");
    EXPECT_TRUE(set_aside_files().empty());
}

TEST_F(PrefsSafety, ADamagedFileGivesItsReadableKeysToTheFreshStore) {
    write_progress();
    // Two rows with one key: the index cannot be rebuilt, so the file goes aside.
    break_key_index(store, "TotalCashB", "TotalCashA", true);
    auto p = make_sqlite_prefs(store.string());
    EXPECT_EQ(p->warning(), "");
    EXPECT_EQ(set_aside_files().size(), 1u);
    EXPECT_EQ(read_int(*p, "UnlockedLevels"), 2);
    EXPECT_NE(read_int(*p, "TotalCashA"), -1);
    p.reset();
    EXPECT_EQ(integrity(store), "ok");
}

TEST_F(PrefsSafety, ABatchLandsWholeOrNotAtAll) {
    write_progress();
    // Killed in the middle of a batch: none of its writes are kept.
    int rc = in_child([&] {
        EngineConfig cfg;
        cfg.prefs = EngineConfig::PrefsKind::File;
        cfg.prefs_path = store.string();
        eng::test::Harness h(cfg);
        Prefs::Batch batch;
        Prefs::set_int("TotalBadgeB", 5);
        Prefs::set_int("TotalCashA", 20000);
        _exit(7);
        return 0;
    });
    EXPECT_EQ(rc, 7);
    {
        auto p = make_sqlite_prefs(store.string());
        EXPECT_EQ(read_int(*p, "TotalBadgeB"), -1);
        EXPECT_EQ(read_int(*p, "TotalCashA"), 18600);
    }
    // Left normally, nested batches commit once, at the outer end.
    EngineConfig cfg;
    cfg.prefs = EngineConfig::PrefsKind::File;
    cfg.prefs_path = store.string();
    eng::test::Harness h(cfg);
    {
        Prefs::Batch outer;
        {
            Prefs::Batch inner;
            Prefs::set_int("TotalBadgeB", 5);
        }
        EXPECT_EQ(read_int(*make_sqlite_prefs(store.string()), "TotalBadgeB"), -1);
        Prefs::set_int("TotalCashA", 20000);
    }
    auto p = make_sqlite_prefs(store.string());
    EXPECT_EQ(read_int(*p, "TotalBadgeB"), 5);
    EXPECT_EQ(read_int(*p, "TotalCashA"), 20000);
}

// Checkpoints run beside the sets: the journal stays small over a long run of sets, and a run
// killed among them (a checkpoint perhaps half done) keeps every set that returned.
TEST_F(PrefsSafety, CheckpointsKeepTheJournalSmallAndAKilledRunKeepsEverySet) {
    int rc = in_child([&] {
        auto p = make_sqlite_prefs(store.string());
        std::uintmax_t largest = 0;
        std::error_code ec;
        for (int i = 0; i < 2000; ++i) {
            p->write("Key" + std::to_string(i % 50), int_value(i));
            if (i % 50 == 49) {  // a game's sets come in bursts with frames between them
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                largest = std::max(largest, fs::file_size(store.string() + "-wal", ec));
            }
        }
        // Without checkpoints 2000 commits leave a journal of more than 8 MB.
        _exit(largest < (std::uintmax_t(5) << 20) ? 7 : 8);
        return 0;
    });
    EXPECT_EQ(rc, 7) << "the journal grew without checkpoints";
    auto p = make_sqlite_prefs(store.string());
    for (int k = 0; k < 50; ++k) EXPECT_EQ(read_int(*p, "Key" + std::to_string(k)), 1950 + k);
    p.reset();
    EXPECT_EQ(integrity(store), "ok");
}

namespace {
// The journal's checkpoint sequence number, which moves each time the journal starts over.
unsigned journal_generation(const fs::path& store) {
    std::string head = slurp(store.string() + "-wal").substr(0, 16);
    if (head.size() < 16) return 0;
    unsigned n = 0;
    for (int k = 12; k < 16; ++k) n = (n << 8) | (unsigned char)head[size_t(k)];
    return n;
}
}  // namespace

// Sets with no pause between them outrun every checkpoint: the journal grows instead of the
// set waiting (up to a bound), nothing is lost when the run is killed there, and the first
// pause lets the checkpoint thread finish so the journal starts over.
TEST_F(PrefsSafety, ANonstopWriterBesideTheCheckpointsLosesNoSet) {
    struct Case {
        const char* what;
        int sets;
        bool pause;
    };
    const Case cases[] = {
        {"killed among the sets", 3000, false},
        {"killed after a pause", 3000, true},
        {"killed past the journal's bound", 12000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        int rc = in_child([&] {
            auto p = make_sqlite_prefs(store.string());
            for (int i = 0; i < c.sets; ++i) p->write("Key" + std::to_string(i % 50), int_value(i));
            // Two journal pages a set: 12000 sets would leave about 100 MB.
            std::error_code ec;
            if (fs::file_size(store.string() + "-wal", ec) > (std::uintmax_t(80) << 20)) _exit(9);
            if (!c.pause) _exit(7);
            const unsigned before = journal_generation(store);
            for (int tick = 0; tick < 250; ++tick) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                p->write("Tick", int_value(tick));
                if (journal_generation(store) != before) _exit(7);
            }
            _exit(8);
            return 0;
        });
        EXPECT_NE(rc, 8) << "the journal never started over after the sets paused";
        EXPECT_NE(rc, 9) << "the journal grew without bound";
        EXPECT_EQ(rc, 7);
        auto p = make_sqlite_prefs(store.string());
        for (int k = 0; k < 50; ++k)
            EXPECT_EQ(read_int(*p, "Key" + std::to_string(k)), c.sets - 50 + k);
        p.reset();
        EXPECT_EQ(integrity(store), "ok");
    }
}
