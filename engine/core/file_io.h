#pragma once
// Reading and writing the files a run touches without ever waiting on them: a FIFO, a device, a
// socket or a folder where a file should be is refused at once, before a byte moves, and a file
// larger than its reader allows is refused before it is read.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

// Reads the regular file `path` whole when it holds at most `max_bytes`. On failure `why` says
// what is wrong without naming the file (the caller names it with its own field).
bool read_regular_file(const std::string& path, size_t max_bytes, std::string& out,
                       std::string& why);

// Opens `path` for writing (truncated, or appended to) only when it is, or becomes, a regular
// file; -1 with `why` otherwise. The descriptor is the caller's to close.
int open_regular_for_write(const std::string& path, bool append, std::string& why);
// Writes `data` whole to the regular file `path` (created or replaced in place).
bool write_regular_file(const std::string& path, const std::string& data, std::string& why);
// Writes `data` to a temporary file beside `path` and renames it over, so a reader sees the old
// file or the new one, never half of one.
bool write_file_atomically(const std::string& path, const std::string& data, std::string& why);

// "" when `path` does not exist or is a regular file, else what it is ("is a FIFO, not a regular
// file"): for names given to be written later, so a run can be refused before it starts.
std::string not_a_regular_file(const std::string& path);

// The deepest nesting of lists and objects in a JSON text, counted before parsing (the parser
// and everything that walks a document recurse once per level); stops counting past `limit`.
int json_nesting(const std::string& text, int limit);

// What a JSON file may hold.
struct JsonFileLimits {
    size_t max_bytes = size_t(1) << 20;
    int max_depth = 32;
};
// Checks the size and nesting of `text` and parses it; `why` says what is wrong.
bool parse_json_text(const std::string& text, const JsonFileLimits& limits, nlohmann::json& out,
                     std::string& why);
// read_regular_file, then parse_json_text.
bool read_json_file(const std::string& path, const JsonFileLimits& limits, nlohmann::json& out,
                    std::string& why);

// "1 MiB", "4096 bytes": a size limit as a person reads it.
std::string byte_size_text(size_t bytes);

}  // namespace eng
