#include "engine/sdk/share.h"

#include <SDL.h>

#include <cctype>

#include "engine/app/application.h"
#include "engine/core/engine_state.h"
#include "engine/core/log.h"

namespace eng::sdk {

namespace share_detail {
bool is_space(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
// Schemes written without slashes that still make a word an address.
bool names_bare_scheme(const std::string& word) {
    std::string lower;
    // Twelve characters cover the longest scheme in the list, "javascript:" with 11. The cast
    // matters because tolower is undefined for negative char values.
    for (char c : word.substr(0, 12)) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* s : {"market:", "javascript:", "data:", "file:", "intent:", "vbscript:"})
        if (lower.rfind(s, 0) == 0) return true;
    return false;
}
}  // namespace share_detail

std::string Share::check_text(const std::string& text) {
    if (text.empty()) return "there is nothing to share";
    if (text.size() > 4096) return "the text to share is too long";
    // Read as unsigned, UTF-8 bytes from 0x80 up pass this test.
    for (unsigned char c : text)
        if (c < 0x20 && c != '\n' && c != '\t') return "the text to share has a control character";
    // Every word that names a scheme is an address, and must be one the program may open.
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && share_detail::is_space(text[i])) ++i;
        size_t end = i;
        while (end < text.size() && !share_detail::is_space(text[end])) ++end;
        const std::string word = text.substr(i, end - i);
        if (word.find("://") != std::string::npos || share_detail::names_bare_scheme(word)) {
            if (word.rfind("https://", 0) != 0 && word.rfind("market://", 0) != 0)
                return "'" + word + "' is not an https or store address";
            if (std::string why = Application::check_open_url(word); !why.empty()) return why;
        }
        i = end;
    }
    return {};
}

std::string Share::share() {
    if (std::string why = check_text(text_); !why.empty()) {
        Log::warning("share refused: " + why);
        return why;
    }
    last_ = text_;
    ++count_;
    on_clipboard_ = false;
    // Only a run with a window of its own has the system clipboard: another engine of the
    // process (a test's offscreen picture) may have started the video system.
    const EngineState* state = current_engine_state();
    if (state && state->has_window && SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
        SDL_SetClipboardText(text_.c_str()) == 0)
        on_clipboard_ = true;
    Log::info("share" + (title_.empty() ? std::string() : " (" + title_ + ")") + ": " + text_);
    return {};
}

Share& share() {
    return Engine::current().subsystem<Share>();
}

}  // namespace eng::sdk
