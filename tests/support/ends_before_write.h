#pragma once
// A preference store that ends the process just before its n-th write, as a player's kill would:
// tests fork, run a piece of bookkeeping on it and check what the real file kept.
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/prefs.h"

namespace eng::test {

class EndsBeforeWrite : public PrefsBackend {
public:
    EndsBeforeWrite(std::unique_ptr<PrefsBackend> s, int n) : store_(std::move(s)), n_(n) {}
    std::optional<Value> read(const std::string& k) override { return store_->read(k); }
    void write(const std::string& k, const Value& v) override {
        if (--n_ == 0) _exit(0);
        store_->write(k, v);
    }
    void erase(const std::string& k) override { store_->erase(k); }
    void erase_all() override { store_->erase_all(); }
    std::vector<std::pair<std::string, Value>> all() override { return store_->all(); }
    void begin_batch() override { store_->begin_batch(); }
    void end_batch() override { store_->end_batch(); }

private:
    std::unique_ptr<PrefsBackend> store_;
    int n_;
};

}  // namespace eng::test
