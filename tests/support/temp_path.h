#pragma once
#include <stdlib.h>

#include <string>

namespace eng::test {

// A fresh directory of this process under the system's temporary folder (tests of several
// checkouts may run at the same time).
inline std::string unique_temp_dir() {
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/sp-test-XXXXXX";
    if (!mkdtemp(tmpl.data())) return "/tmp";
    return tmpl;
}

}  // namespace eng::test
