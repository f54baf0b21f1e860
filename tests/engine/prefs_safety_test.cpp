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
#include "support/prefs_values.h"
#include "support/sqlite_integrity.h"
#include "support/temp_path.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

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
        p->write("UnlockedLevels", eng::test::int_value(2));
        p->write("TotalCashA", eng::test::int_value(18600));
        p->write("TotalCashB", eng::test::int_value(7));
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
        EXPECT_EQ(eng::test::read_int(*p, "UnlockedLevels"), 2);
        EXPECT_EQ(eng::test::read_int(*p, "TotalCashA"), 18600);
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
        p->write("k", eng::test::int_value(1));
        EXPECT_EQ(eng::test::read_int(*p, "k"), 1);
    }
    EXPECT_EQ(slurp(dir / "work" / "notes.txt"), "mine");
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(set_aside_files().empty());
    EXPECT_EQ(prefs_path_problem(store.string()), "");  // not there yet: fine
    write_progress();
    EXPECT_EQ(prefs_path_problem(store.string()), "");
    // The same for the store's journal: the file's progress is read, nothing is written.
    const std::string journal = store.string() + "-sets2";
    fs::remove(journal);
    ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0);
    {
        auto p = make_sqlite_prefs(store.string());
        EXPECT_NE(p->warning().find("a FIFO"), std::string::npos) << p->warning();
        EXPECT_EQ(eng::test::read_int(*p, "TotalCashA"), 18600);
        p->write("TotalCashA", eng::test::int_value(1));
    }
    EXPECT_TRUE(fs::is_fifo(journal));
    fs::remove(journal);
    expect_progress_kept();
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
            p->write("TotalCashA", eng::test::int_value(1));  // kept in memory only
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

}  // namespace

TEST_F(PrefsSafety, ABrokenKeyIndexIsRebuiltSoNoKeyReadsAsMissing) {
    write_progress();
    break_key_index(store, "TotalCashB", "TotalCashA", false);
    ASSERT_NE(eng::test::sqlite_integrity(store).find("non-unique entry"), std::string::npos);
    {
        auto p = make_sqlite_prefs(store.string());
        EXPECT_EQ(p->warning(), "");
        EXPECT_EQ(eng::test::read_int(*p, "TotalCashA"), 18600);
        EXPECT_EQ(eng::test::read_int(*p, "TotalCashB"), 7);
        EXPECT_EQ(eng::test::read_int(*p, "UnlockedLevels"), 2);
    }
    EXPECT_EQ(eng::test::sqlite_integrity(store), "ok");
    EXPECT_TRUE(set_aside_files().empty());
}

TEST_F(PrefsSafety, ADamagedFileGivesItsReadableKeysToTheFreshStore) {
    write_progress();
    // Two rows with one key: the index cannot be rebuilt, so the file goes aside.
    break_key_index(store, "TotalCashB", "TotalCashA", true);
    auto p = make_sqlite_prefs(store.string());
    EXPECT_EQ(p->warning(), "");
    EXPECT_EQ(set_aside_files().size(), 1u);
    EXPECT_EQ(eng::test::read_int(*p, "UnlockedLevels"), 2);
    EXPECT_NE(eng::test::read_int(*p, "TotalCashA"), -1);
    p.reset();
    EXPECT_EQ(eng::test::sqlite_integrity(store), "ok");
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
        EXPECT_EQ(eng::test::read_int(*p, "TotalBadgeB"), -1);
        EXPECT_EQ(eng::test::read_int(*p, "TotalCashA"), 18600);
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
        EXPECT_EQ(eng::test::read_int(*make_sqlite_prefs(store.string()), "TotalBadgeB"), -1);
        Prefs::set_int("TotalCashA", 20000);
    }
    auto p = make_sqlite_prefs(store.string());
    EXPECT_EQ(eng::test::read_int(*p, "TotalBadgeB"), 5);
    EXPECT_EQ(eng::test::read_int(*p, "TotalCashA"), 20000);
}

namespace {

std::uintmax_t journal_bytes(const fs::path& store) {
    std::error_code ec;
    std::uintmax_t total = 0;
    for (const char* suffix : {"-sets1", "-sets2"}) {
        auto n = fs::file_size(store.string() + suffix, ec);
        if (!ec) total += n;
    }
    return total;
}

void kill_self() {
    ::kill(::getpid(), SIGKILL);
}

}  // namespace

// A set that has returned is kept when the process is killed right after it, whether the sets
// came nonstop, in bursts, or for long enough that the journal moved from one file to the
// other; the journal stays small meanwhile and is empty once the next open has applied it.
TEST_F(PrefsSafety, AKilledRunKeepsEveryReturnedSet) {
    struct Case {
        const char* what;
        int sets;
        bool bursts, synced_first;
    };
    const Case cases[] = {
        {"nonstop", 3000, false, false},
        {"in bursts", 2000, true, false},
        {"long enough to use both journal files", 80000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        int rc = in_child([&] {
            auto p = make_sqlite_prefs(store.string());
            for (int i = 0; i < c.sets; ++i) {
                p->write("Key" + std::to_string(i % 50), eng::test::int_value(i));
                if (c.bursts && i % 50 == 49)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // 80000 records are about 2.9 MB. The two files take turns, each cleared once its
            // records are applied, and back to their first size once the sets pause.
            if (c.synced_first) {
                p->sync();
                p->write("Key1", eng::test::int_value(c.sets - 49));
                if (!p->sync() || journal_bytes(store) > (2048u << 10)) return 9;
            }
            p->erase("Key0");
            kill_self();
            return 0;
        });
        EXPECT_EQ(rc, 100 + SIGKILL) << (rc == 9 ? "the journal kept applied records" : "");
        auto p = make_sqlite_prefs(store.string());
        EXPECT_EQ(eng::test::read_int(*p, "Key0"), -1);
        for (int k = 1; k < 50; ++k)
            EXPECT_EQ(eng::test::read_int(*p, "Key" + std::to_string(k)), c.sets - 50 + k);
        p.reset();
        EXPECT_EQ(journal_bytes(store), 0u);  // applied: nothing is kept
        EXPECT_EQ(eng::test::sqlite_integrity(store), "ok");
    }
}

// Records a killed run left unapplied (another program held the file meanwhile), with the
// journal's tail then torn or garbled: the store applies the whole records before the damage,
// in order, and nothing after it; a damaged journal never damages the store.
TEST_F(PrefsSafety, ATornOrGarbledJournalIsReadUpToTheDamageOnly) {
    write_progress();
    const std::string journal = store.string() + "-sets1";
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int rc = in_child([&] {
        auto p = make_sqlite_prefs(store.string());
        for (int i = 1; i <= 10; ++i) {
            p->begin_batch();
            p->write("Step", eng::test::int_value(i));
            p->write("Key" + std::to_string(i), eng::test::int_value(i));
            p->end_batch();
        }
        kill_self();
        return 0;
    });
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_EQ(rc, 100 + SIGKILL);
    // The file is laid out in zeros ahead of the records; each record starts with its
    // payload's length and a 12-byte rest of its header.
    std::string pristine = slurp(journal);
    std::vector<size_t> starts{0};
    for (int r = 0; r < 10; ++r) {
        size_t at = starts.back(), len = 0;
        for (int k = 3; k >= 0; --k) len = (len << 8) | (unsigned char)pristine[at + size_t(k)];
        ASSERT_GT(len, 0u);
        starts.push_back(at + 16 + len);
    }
    pristine.resize(starts.back());
    const size_t fifth = (starts[4] + starts[5]) / 2;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        int steps;  // the last batch kept
    };
    const Case cases[] = {
        {"intact", [](std::string&) {}, 10},
        {"zeros after the last record", [](std::string& b) { b += std::string(300, '\0'); }, 10},
        {"the last record cut short", [](std::string& b) { b.resize(b.size() - 3); }, 9},
        {"a byte of the last record changed", [](std::string& b) { b[b.size() - 2] ^= 0x20; }, 9},
        {"a byte of the fifth record changed", [&](std::string& b) { b[fifth] ^= 0x01; }, 4},
        {"garbage in place of everything", [](std::string& b) { b.assign(b.size(), '\x55'); }, 0},
    };
    const fs::path saved = dir / "saved";
    fs::create_directories(saved);
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) fs::copy_file(e.path(), saved / e.path().filename());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& e : fs::directory_iterator(saved))
            fs::copy_file(e.path(), dir / e.path().filename(),
                          fs::copy_options::overwrite_existing);
        std::string bytes = pristine;
        c.damage(bytes);
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
        auto p = make_sqlite_prefs(store.string());
        EXPECT_EQ(p->warning(), "");
        const long long steps = eng::test::read_int(*p, "Step", 0);
        EXPECT_EQ(steps, c.steps);
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(eng::test::read_int(*p, "Key" + std::to_string(i)), i <= steps ? i : -1) << i;
        EXPECT_EQ(eng::test::read_int(*p, "TotalCashA"), 18600);  // what the file held before
        p.reset();
        EXPECT_EQ(eng::test::sqlite_integrity(store), "ok");
        EXPECT_TRUE(set_aside_files().empty());
    }
}

// A set that cannot reach the journal (the disk is full and the file must grow, because the
// applier cannot clear the other one) is not reported as saved: the menu's warning says so.
TEST_F(PrefsSafety, AJournalThatCannotBeWrittenIsReportedNotHidden) {
    write_progress();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int rc = in_child([&] {
        auto p = make_sqlite_prefs(store.string());
        if (!p->warning().empty()) return 2;
        // A file-size limit stands in for the full disk: no file may pass 1.5 MB.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{3u << 19, 3u << 19};
        setrlimit(RLIMIT_FSIZE, &lim);
        int i = 0;
        for (; i < 200000 && p->warning().empty(); ++i)
            p->write("Key" + std::to_string(i % 50), eng::test::int_value(i));
        if (p->warning().find("will not be saved") == std::string::npos) return 3;
        return i > 20000 ? 7 : 4;  // the first file was full before anything failed
    });
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(rc, 7);
    expect_progress_kept();
}
