#pragma once
#include <string>

namespace eng {

// The system clipboard while a window is open; the run keeps the last text either way, so a
// headless run or a test reads what was copied.
class Clipboard {
public:
    static void set_text(const std::string& text);
    static std::string text();
};

}  // namespace eng
