#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Scene;

// An object's tag. Reads like a string; assigning one tells the object's scene, which keeps
// tagged objects in an index so a look-up by tag does not walk every object.
class ObjectTag {
public:
    explicit ObjectTag(GameObject* owner) : owner_(owner) {}
    ~ObjectTag();
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag& other) { return *this = other.value_; }
    ObjectTag& operator=(std::string_view v) {
        if (value_ != v) set(std::string(v));
        return *this;
    }
    ObjectTag& operator=(const std::string& v) { return *this = std::string_view(v); }
    ObjectTag& operator=(const char* v) { return *this = std::string_view(v); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    bool empty() const { return value_.empty(); }
    std::size_t size() const { return value_.size(); }
    std::size_t find(std::string_view s, std::size_t pos = 0) const { return value_.find(s, pos); }
    std::size_t rfind(std::string_view s, std::size_t pos = std::string::npos) const {
        return value_.rfind(s, pos);
    }

    friend bool operator==(const ObjectTag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const ObjectTag& a, const char* b) { return a.value_ == b; }
    friend bool operator==(const ObjectTag& a, const std::string& b) { return a.value_ == b; }
    friend bool operator==(const ObjectTag& a, const ObjectTag& b) { return a.value_ == b.value_; }
    friend std::string operator+(const ObjectTag& a, const char* b) { return a.value_ + b; }
    friend std::string operator+(const ObjectTag& a, const std::string& b) { return a.value_ + b; }
    friend std::string operator+(const char* a, const ObjectTag& b) { return a + b.value_; }
    friend std::string operator+(const std::string& a, const ObjectTag& b) { return a + b.value_; }
    friend std::ostream& operator<<(std::ostream& o, const ObjectTag& t) { return o << t.value_; }

private:
    friend class Scene;
    void set(std::string v);
    GameObject* owner_;
    Scene* scene_ = nullptr;   // the scene whose index holds this object, set by the scene
    std::uint64_t order_ = 0;  // place in the scene's creation order
    std::string value_ = "Untagged";
};

}  // namespace eng
