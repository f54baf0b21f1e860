/*
 * Parses XML text with pugixml and exposes it through two small handles that hide the library's
 * types. Parsing builds a shared pugixml document, rejects text that has no element or nests too
 * deeply, and hands ownership to the document handle. Lookups then wrap raw node pointers together
 * with a share of that ownership, which keeps the pointers valid.
 */
#include "engine/xml/xml.h"

#include <pugixml.hpp>

namespace eng {

namespace {
constexpr int kXmlMaxDepth = 64;

pugi::xml_node node_of(const void* p) {
    // pugixml handles are built from a mutable pointer, so the const of the stored pointer is cast
    // away; the callers here only read.
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(p)));
}
}  // namespace

std::string XmlNode::name() const {
    return node_ ? node_of(node_).name() : "";
}

XmlNode XmlNode::child(std::string_view name) const {
    if (!node_) return {};
    for (pugi::xml_node c = node_of(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            return XmlNode(doc_, c.internal_object());
    return {};
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> out;
    if (!node_) return out;
    for (pugi::xml_node c = node_of(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.push_back(XmlNode(doc_, c.internal_object()));
    return out;
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const {
    if (!node_) return std::nullopt;
    for (pugi::xml_attribute a = node_of(node_).first_attribute(); a; a = a.next_attribute())
        if (name == a.name()) return std::string(a.value());
    return std::nullopt;
}

std::string XmlNode::text() const {
    // pugixml returns the value of the first text or CDATA child, so text that follows a child
    // element is not joined on.
    return node_ ? node_of(node_).text().get() : "";
}

XmlDocument XmlDocument::parse(std::string_view text, std::string& error) {
    auto doc = std::make_shared<pugi::xml_document>();
    // Entities and doctype declarations are not expanded by this parser; nothing is fetched.
    pugi::xml_parse_result r =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    XmlDocument out;
    if (!r) {
        error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return out;
    }
    if (!doc->document_element()) {
        error = "the document has no element";
        return out;
    }
    // The same bound on nesting as every other document the game reads, walked without
    // recursion (a crafted document may nest a million deep).
    int depth = 0;
    for (pugi::xml_node n = doc->first_child(); n;) {
        if (n.first_child()) {
            n = n.first_child();
            // Text nodes count as a level too: the root sits at 0, so 64 nested elements with text
            // in the innermost reach 64 and pass, and one more is refused.
            if (++depth > kXmlMaxDepth) {
                error = "nests elements more than " + std::to_string(kXmlMaxDepth) + " deep";
                return out;
            }
            continue;
        }
        // Climbs until a node has an unvisited sibling, undoing one level for each parent;
        // reaching the document itself means the walk is over.
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
            if (n == *doc) n = pugi::xml_node();
        }
        if (n) n = n.next_sibling();
    }
    error.clear();
    out.doc_ = std::move(doc);
    return out;
}

XmlNode XmlDocument::root() const {
    if (!doc_) return {};
    auto* d = static_cast<const pugi::xml_document*>(doc_.get());
    return XmlNode(doc_, d->document_element().internal_object());
}

XmlNode XmlDocument::child(std::string_view name) const {
    if (!doc_) return {};
    auto* d = static_cast<const pugi::xml_document*>(doc_.get());
    for (pugi::xml_node c = d->first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            return XmlNode(doc_, c.internal_object());
    return {};
}

}  // namespace eng
