// Stands in for the game in the page's own checks: it starts through the page, keeps a number
// in the folder the page persists and prints what it was given and what it found there.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const char* kStore = "/persist/stub-store.txt";

std::string read_store() {
    std::FILE* f = std::fopen(kStore, "rb");
    if (!f) return "none";
    char buf[64] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    return std::string(buf, n);
}

void frame() {
    static bool first = true;
    if (first)
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    first = false;
}
}  // namespace

int main(int argc, char** argv) {
    std::string args;
    const char* store = nullptr;
    for (int i = 1; i < argc; ++i) {
        args += std::string(i > 1 ? " " : "") + argv[i];
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) store = argv[i + 1];
    }
    std::printf("stub: arguments [%s]\n", args.c_str());
    std::printf("stub: found %s\n", read_store().c_str());
    if (store) {
        std::FILE* f = std::fopen(kStore, "wb");
        if (f) {
            std::fputs(store, f);
            std::fclose(f);
        }
        EM_ASM({ Module.spPersist.soon(); });
        std::printf("stub: stored %s\n", store);
    }
    std::fflush(stdout);
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
