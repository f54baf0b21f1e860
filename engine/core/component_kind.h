#pragma once
// Component look-ups without a hierarchy walk on each call. Every concrete component class gets
// one `ComponentKind` record; for each type looked up (`get_component<T>`) the record learns once
// whether its components are a T and where the T part sits, and afterwards answers from a table
// indexed by T's number: a few loads, no type-name compare.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace eng {

class Component;

class ComponentKind {
public:
    // The record of a concrete class, made on first use and kept for the program's life.
    static const ComponentKind& of(const std::type_info& type);
    template <class T>
    static const ComponentKind& of() {
        static const ComponentKind& k = of(typeid(T));
        return k;
    }

    // The number of a looked-up type, given on first use.
    template <class T>
    static size_t target() {
        static const size_t id = new_target();
        return id;
    }

    // What the table holds for a target: unknown yet, not that type, or the byte offset from
    // the Component part to the target part.
    static constexpr int64_t kUnknown = 0, kNot = 1;
    int64_t entry(size_t target) const {
        const size_t c = target / kChunk;
        if (c >= kChunks) return kUnknown;
        const std::atomic<int64_t>* chunk = chunks_[c].load(std::memory_order_acquire);
        return chunk ? chunk[target % kChunk].load(std::memory_order_relaxed) : kUnknown;
    }
    // Keeps what was learned about a target (a program with more look-up types than the table
    // holds asks again each time, which is only slower).
    void learn(size_t target, int64_t value) const;

    static int64_t encode(const void* from, const void* to) {
        if (!to) return kNot;
        const auto off = reinterpret_cast<intptr_t>(to) - reinterpret_cast<intptr_t>(from);
        return (int64_t(off) << 2) | 2;
    }
    static void* decode(void* from, int64_t value) {
        return reinterpret_cast<void*>(reinterpret_cast<intptr_t>(from) + intptr_t(value >> 2));
    }

    ComponentKind() = default;
    ~ComponentKind();
    ComponentKind(const ComponentKind&) = delete;
    ComponentKind& operator=(const ComponentKind&) = delete;

private:
    static constexpr size_t kChunk = 64, kChunks = 256;
    static size_t new_target();
    mutable std::atomic<std::atomic<int64_t>*> chunks_[kChunks] = {};
};

}  // namespace eng
