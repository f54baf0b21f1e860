/*
 * Reads and writes whole regular files and parses JSON under size and depth limits, reporting
 * failure through a `why` text instead of exceptions. Every open goes through open_regular(),
 * which turns away folders, FIFOs, devices and sockets. The texts are mostly phrases such as "is a
 * folder, not a regular file", meant to follow the file's name. Atomic writes go to a neighbouring
 * temporary file that is then renamed, and JSON passes the size and nesting checks before the
 * parser sees it.
 */
#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

const char* file_kind(mode_t m) {
    return S_ISDIR(m)                 ? "a folder"
           : S_ISFIFO(m)              ? "a FIFO"
           : S_ISCHR(m) || S_ISBLK(m) ? "a device"
           : S_ISSOCK(m)              ? "a socket"
                                      : "something else";
}

// A descriptor open on a regular file, or -1 with why not. O_NONBLOCK keeps the open itself
// from waiting on a FIFO without a writer (or a reader, when writing).
int open_regular(const std::string& path, int flags, std::string& why) {
    // O_RDONLY is zero on the usual platforms, so it can't be tested as a bit; the access mode is
    // masked out and compared.
    const char* verb = (flags & O_ACCMODE) == O_RDONLY ? "cannot be read (" : "cannot be written (";
    // c_str() ends at the first NUL for the system, so a name with one inside would open a
    // different, shorter path.
    if (path.empty() || path.find('\0') != std::string::npos) {
        why = "is not a file name";
        return -1;
    }
    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY stops a terminal
    // from becoming the controlling one. The mode 0644 matters only when O_CREAT makes the file.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        // ENXIO is what a non-blocking open for writing gives on a FIFO without a reader. EISDIR
        // comes from opening a folder for writing; opened for reading, a folder succeeds and is
        // caught by the S_ISREG check.
        why = errno == ENXIO    ? std::string("is a FIFO, not a regular file")
              : errno == EISDIR ? std::string("is a folder, not a regular file")
                                : std::string(verb) + std::strerror(errno) + ")";
        return -1;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the answer holds even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = std::string("is ") + file_kind(st.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    // Reads and writes of a regular file never wait; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool write_all(int fd, const std::string& data, std::string& why) {
    size_t done = 0;
    // write() may take only part of the data, so the loop goes on from `done`. A signal just
    // repeats the call, while a return of 0 counts as failure so the loop can't spin forever.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = std::string("cannot be written (") +
                  (n < 0 ? std::strerror(errno) : "nothing was taken") + ")";
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

std::string byte_size_text(size_t bytes) {
    // Whole mebibytes only: 3145728 gives "3 MiB", 1500000 gives "1500000 bytes".
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

bool read_regular_file(const std::string& path, size_t max_bytes, std::string& out,
                       std::string& why) {
    int fd = open_regular(path, O_RDONLY, why);
    if (fd < 0) return false;
    struct stat st {};
    ::fstat(fd, &st);
    // Checked before the buffer is allocated, so an oversized file costs no memory. The sign is
    // tested first because the cast would turn a negative size into a huge one.
    if (st.st_size < 0 || size_t(st.st_size) > max_bytes) {
        ::close(fd);
        why = "is larger than the limit of " + byte_size_text(max_bytes);
        return false;
    }
    std::string body(size_t(st.st_size), '\0');
    size_t got = 0;
    bool ok = true;
    while (got < body.size()) {
        ssize_t n = ::read(fd, body.data() + got, body.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ok = false;
        }
        // Zero means the file ended sooner than its size said; the resize below cuts the body to
        // what arrived. `out` is assigned only on success.
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (!ok) return false;
    body.resize(got);
    out = std::move(body);
    return true;
}

int open_regular_for_write(const std::string& path, bool append, std::string& why) {
    // Opened without O_TRUNC, so nothing is emptied by the open itself. The caller must close the
    // descriptor it gets.
    int fd = open_regular(path, O_WRONLY | O_CREAT | (append ? O_APPEND : 0), why);
    // Truncated only once it is known to be a file.
    if (fd >= 0 && !append && ::ftruncate(fd, 0) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool write_regular_file(const std::string& path, const std::string& data, std::string& why) {
    int fd = open_regular_for_write(path, false, why);
    if (fd < 0) return false;
    bool ok = write_all(fd, data, why);
    // close() can report a write error that was held back until then. It runs even after a failed
    // write, whose reason in `why` is then kept.
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    return ok;
}

bool write_file_atomically(const std::string& path, const std::string& data, std::string& why) {
    // In the same folder, so the rename normally stays within one file system and replaces the
    // target in one step: readers find the old content or the new, never half.
    const std::string tmp = path + ".tmp";
    std::string inner;
    if (!write_regular_file(tmp, data, inner)) {
        why = tmp + " " + inner;
        // A file of ours that could not be finished goes; anything else there is left alone.
        struct stat st {};
        // lstat() doesn't follow links, so a symbolic link at the temporary name is not removed.
        if (::lstat(tmp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        why = tmp + " cannot be renamed to " + path + " (" + std::strerror(errno) + ")";
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::string not_a_regular_file(const std::string& path) {
    struct stat st {};
    // Empty also when stat() fails, so a missing path is not reported here.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return std::string("is ") + file_kind(st.st_mode) + ", not a regular file";
}

int json_nesting(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            // Skips the escaped character, so \" doesn't end the string. Brackets inside strings
            // don't count: {"a":[1,"]"]} gives 2.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // Stops at the first level past the limit, so the result is then limit + 1 and not the
            // true depth. Unmatched brackets are left for the parser to report.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool parse_json_text(const std::string& text, const JsonFileLimits& limits, nlohmann::json& out,
                     std::string& why) {
    if (text.size() > limits.max_bytes) {
        why = "is larger than the limit of " + byte_size_text(limits.max_bytes);
        return false;
    }
    if (json_nesting(text, limits.max_depth) > limits.max_depth) {
        why = "nests lists and objects more than " + std::to_string(limits.max_depth) + " deep";
        return false;
    }
    try {
        // If parse() throws, the assignment never happens and `out` keeps its old value.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        why = std::string("is not valid JSON: ") + e.what();
        return false;
    }
    return true;
}

bool read_json_file(const std::string& path, const JsonFileLimits& limits, nlohmann::json& out,
                    std::string& why) {
    std::string text;
    // Parsing is tried only after a successful read, so `why` comes from the step that failed.
    return read_regular_file(path, limits.max_bytes, text, why) &&
           parse_json_text(text, limits, out, why);
}

}  // namespace eng
