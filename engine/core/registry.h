#pragma once
// Class-wide registrations ("registers itself on creation; the last one created wins") that
// belong to one engine: each declaration names a slot, and the slot's value lives in the
// current engine's registry, so nothing one engine registers is seen from another.
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

class Registry {
public:
    struct Entry {
        std::weak_ptr<Object*> cell;
        void* ptr = nullptr;
    };
    Entry& at(size_t slot) {
        if (slot >= entries_.size()) entries_.resize(slot + 1);
        return entries_[slot];
    }
    const Entry* find(size_t slot) const {
        return slot < entries_.size() ? &entries_[slot] : nullptr;
    }
    // The value kept under a slot (eng::PerEngine); empty until first used.
    std::shared_ptr<void>& value(size_t slot) {
        if (slot >= values_.size()) values_.resize(slot + 1);
        return values_[slot];
    }

    // A new slot for each registration declared in the program (not state of any engine).
    static size_t new_slot() {
        static std::atomic<size_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

private:
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<void>> values_;
};

// The current engine's registry; null while no engine runs.
Registry* current_registry();

// A class-wide registration read through the current engine. Reads like the Ref it replaces
// (`if (X::myScript)`, `X::myScript->f()`, `X::myScript = this`); a copy is a Ref of what is
// registered now (`auto gm = GameManager::myScript.ref()`).
template <class T>
class Registered {
public:
    Registered() : slot_(Registry::new_slot()) {}
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

    T* get() const {
        Registry* r = current_registry();
        if (!r) return nullptr;
        const Registry::Entry* e = r->find(slot_);
        if (!e || !e->ptr) return nullptr;
        auto c = e->cell.lock();
        return (c && *c) ? static_cast<T*>(e->ptr) : nullptr;
    }
    Ref<T> ref() const { return Ref<T>(get()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator Ref<T>() const { return ref(); }

    void reset(T* p = nullptr) {
        Registry* r = current_registry();
        if (!r) return;
        Registry::Entry& e = r->at(slot_);
        e.ptr = p;
        if (p)
            e.cell = static_cast<const Object*>(p)->cell();
        else
            e.cell.reset();
    }
    Registered& operator=(T* p) {
        reset(p);
        return *this;
    }
    Registered& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    Registered& operator=(const Ref<T>& r) {
        reset(r.get());
        return *this;
    }

    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }

private:
    size_t slot_;
};

// A class-wide value (a count, a switch) kept by the current engine: each engine starts from
// the declared value, so one engine's run never sees another's.
template <class T>
class PerEngine {
public:
    PerEngine() : PerEngine(T{}) {}
    explicit PerEngine(T initial) : slot_(Registry::new_slot()), initial_(std::move(initial)) {}
    PerEngine(const PerEngine&) = delete;
    PerEngine& operator=(const PerEngine&) = delete;

    T& get() {
        Registry* r = current_registry();
        if (!r) return outside_;
        std::shared_ptr<void>& v = r->value(slot_);
        if (!v) v = std::make_shared<T>(initial_);
        return *static_cast<T*>(v.get());
    }
    const T& get() const { return const_cast<PerEngine*>(this)->get(); }
    operator const T&() const { return get(); }
    PerEngine& operator=(const T& v) {
        get() = v;
        return *this;
    }
    PerEngine& operator+=(const T& v) {
        get() += v;
        return *this;
    }
    PerEngine& operator-=(const T& v) {
        get() -= v;
        return *this;
    }
    T operator++(int) { return get()++; }
    T operator--(int) { return get()--; }
    T& operator++() { return ++get(); }
    T& operator--() { return --get(); }

private:
    size_t slot_;
    T initial_;
    T outside_ = initial_;  // without an engine (a tool's set-up), one value
};

}  // namespace eng
