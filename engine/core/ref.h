#pragma once
#include <cstddef>
#include <memory>

namespace eng {

// Base of everything a Ref can point at. The cell empties when the object is deleted.
class Object {
public:
    Object() : cell_(std::make_shared<Object*>(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *cell_ = nullptr; }
    const std::shared_ptr<Object*>& cell() const { return cell_; }

private:
    std::shared_ptr<Object*> cell_;
};

// A handle that is empty once its target is destroyed. The only way to keep a pointer to another
// object or component across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U>
    Ref(const Ref<U>& o) : cell_(o.weak_cell()), ptr_(o.raw_unchecked()) {}

    T* get() const {
        auto c = cell_.lock();
        return (c && *c) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset(T* p = nullptr) {
        ptr_ = p;
        if (p)
            cell_ = static_cast<const Object*>(p)->cell();
        else
            cell_.reset();
    }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::weak_ptr<Object*>& weak_cell() const { return cell_; }
    T* raw_unchecked() const { return ptr_; }

private:
    std::weak_ptr<Object*> cell_;
    T* ptr_ = nullptr;
};

// Checked down-cast of a Ref.
template <class T, class U>
Ref<T> ref_cast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace eng
