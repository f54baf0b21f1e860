// The XML reader's bound on nesting: a document nested deeper than any configuration is refused
// with the reason, without walking it recursively.
#include "engine/xml/xml.h"

#include <gtest/gtest.h>

namespace {

std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<a>";
    s += "x";
    for (int i = 0; i < depth; ++i) s += "</a>";
    return s;
}

}  // namespace

TEST(Xml, DocumentsNestedPastTheBoundAreRefused) {
    std::string error;
    EXPECT_TRUE(eng::XmlDocument::parse("<GameData>" + nested(60) + "<b/></GameData>", error))
        << error;
    EXPECT_FALSE(eng::XmlDocument::parse(nested(200000), error));
    EXPECT_EQ(error, "nests elements more than 64 deep");
}
