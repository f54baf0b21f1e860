#include "engine/prefs/prefs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>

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

private:
    std::map<std::string, Value> values_;
};

class SqlitePrefs : public PrefsBackend {
public:
    explicit SqlitePrefs(std::string path) : path_(std::move(path)) {
        if (!open()) {
            set_aside();
            if (!open()) {
                Log::error(str("preferences: cannot open '", path_, "'; using a store in memory"));
                close();
                fallback_ = make_memory_prefs();
            }
        }
    }
    ~SqlitePrefs() override { close(); }

    std::optional<Value> read(const std::string& key) override {
        if (fallback_) return fallback_->read(key);
        sqlite3_reset(get_);
        sqlite3_bind_text(get_, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        std::optional<Value> out;
        if (sqlite3_step(get_) == SQLITE_ROW) {
            Value v;
            v.type = Type(sqlite3_column_int(get_, 0));
            switch (v.type) {
                case Type::Int:
                    v.i = sqlite3_column_int64(get_, 1);
                    break;
                case Type::Float:
                    v.f = sqlite3_column_double(get_, 1);
                    break;
                case Type::String: {
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
                    v.s = t ? t : "";
                    break;
                }
            }
            out = v;
        }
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
    }
    void erase(const std::string& key) override {
        if (fallback_) return fallback_->erase(key);
        sqlite3_reset(del_);
        sqlite3_bind_text(del_, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(del_);
        sqlite3_reset(del_);
    }
    void erase_all() override {
        if (fallback_) return fallback_->erase_all();
        sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    }

private:
    bool open() {
        std::error_code ec;
        fs::path p(path_);
        if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            Log::warning(
                str("preferences: cannot open '", path_, "': ", db_ ? sqlite3_errmsg(db_) : "?"));
            close();
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        // The integrity check catches files that are not databases or are damaged.
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
            "value);";
        char* err = nullptr;
        if (sqlite3_exec(db_, setup, nullptr, nullptr, &err) != SQLITE_OK || !quick_check()) {
            Log::warning(str("preferences: '", path_,
                             "' is damaged: ", err ? err : "integrity check failed"));
            sqlite3_free(err);
            close();
            return false;
        }
        if (sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key=?1", -1, &get_,
                               nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_,
                               "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                               -1, &put_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key=?1", -1, &del_, nullptr) !=
                SQLITE_OK) {
            Log::warning(str("preferences: '", path_, "' has an unexpected layout"));
            close();
            return false;
        }
        return true;
    }
    bool quick_check() {
        sqlite3_stmt* st = nullptr;
        bool ok = false;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            ok = t && std::string(t) == "ok";
        }
        sqlite3_finalize(st);
        return ok;
    }
    void close() {
        sqlite3_finalize(get_);
        sqlite3_finalize(put_);
        sqlite3_finalize(del_);
        get_ = put_ = del_ = nullptr;
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    void set_aside() {
        std::error_code ec;
        std::string aside = path_ + ".damaged-" + std::to_string(std::time(nullptr));
        fs::rename(path_, aside, ec);
        fs::remove(path_ + "-wal", ec);
        fs::remove(path_ + "-shm", ec);
        Log::warning(
            str("preferences: moved the damaged file to '", aside, "' and started a fresh store"));
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::unique_ptr<PrefsBackend> fallback_;
};

}  // namespace

std::unique_ptr<PrefsBackend> make_memory_prefs() {
    return std::make_unique<MemoryPrefs>();
}
std::unique_ptr<PrefsBackend> make_sqlite_prefs(const std::string& path) {
    return std::make_unique<SqlitePrefs>(path);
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
