// The README's controls table is the default binding table: a change to either shows here, with
// the table the README should hold.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/file_io.h"
#include "engine/input/actions.h"

namespace {

// Joins the labels of the filled slots, skipping None, so slots labelled A and B read "A or B".
// With no filled slot it returns a dash, so the table cell is never blank.
std::string readme_slots(const eng::Actions::Slots& slots) {
    std::string out;
    for (eng::Key k : slots)
        if (k != eng::Key::None) out += (out.empty() ? "" : " or ") + eng::Actions::key_label(k);
    return out.empty() ? "\xE2\x80\x94" : out;  // an em dash
}

std::string default_controls_table() {
    std::string t = "| Action | Keyboard and mouse | Gamepad |\n| --- | --- | --- |\n";
    for (const eng::ActionInfo& a : eng::Actions::defaults()) {
        t += "| " + std::string(a.label) + " | " + readme_slots(a.keys) + " | " +
             readme_slots(a.pad) + " |\n";
        // The Look row is written by hand here, and its place depends on an action named MoveRight
        // being among the defaults.
        if (a.name == "MoveRight")
            t += "| Look | the mouse (click into the view to hand it the pointer) | right stick "
                 "|\n";
    }
    return t;
}

TEST(ReadmeControls, TheTableIsTheDefaultBindings) {
    std::string text, why;
    ASSERT_TRUE(
        eng::read_regular_file(std::string(SP_SOURCE_DIR) + "/README.md", 1 << 20, text, why))
        << why;
    std::istringstream in(text);
    std::string line, table;
    bool inside = false;
    while (std::getline(in, line)) {
        // Searching back from position 0 matches only at the start of the line.
        if (line.rfind("| Action |", 0) == 0) inside = true;
        // The first line without a leading bar ends the table, so later tables aren't picked up.
        if (inside && line.rfind("|", 0) != 0) break;
        if (inside) table += line + "\n";
    }
    EXPECT_EQ(table, default_controls_table());
}

}  // namespace
