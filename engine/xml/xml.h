#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// An element of a parsed XML document. Keeps its document alive, so it may be stored and used
// after the document handle is gone. A default node is empty: every lookup on it is empty too.
class XmlNode {
public:
    XmlNode() = default;
    explicit operator bool() const { return node_ != nullptr; }
    std::string name() const;
    XmlNode child(std::string_view name) const;  // first child element with exactly that name
    std::vector<XmlNode> children() const;       // child elements in document order
    std::optional<std::string> attribute(std::string_view name) const;  // case-sensitive
    bool has_attribute(std::string_view name) const { return attribute(name).has_value(); }
    std::string text() const;  // the element's text content

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<const void> doc, const void* node)
        : doc_(std::move(doc)), node_(node) {}
    std::shared_ptr<const void> doc_;
    const void* node_ = nullptr;
};

class XmlDocument {
public:
    // Parses `text`. On failure the document is empty and `error` says what and where.
    static XmlDocument parse(std::string_view text, std::string& error);
    explicit operator bool() const { return bool(doc_); }
    XmlNode root() const;                        // the document element
    XmlNode child(std::string_view name) const;  // a top-level element by name

private:
    std::shared_ptr<const void> doc_;
};

}  // namespace eng
