// The browser build compiles the HTTP client from here: the same source as the desktop's, whose
// __EMSCRIPTEN__ parts put the browser's fetch in place of libcurl and its worker thread.
#include "engine/net/http.cpp"  // NOLINT(bugprone-suspicious-include)
