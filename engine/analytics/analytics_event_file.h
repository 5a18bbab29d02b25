#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Log;

// An append-only file of one text line per event. Each line is written and
// flushed on its own, so a crash loses at most the line being written and
// never garbles earlier ones. A line that cannot be written is reported to
// the log once (not once per line) and the events stay in memory.
class AnalyticsEventFile {
  public:
    explicit AnalyticsEventFile(Log& log) : log_(log) {}
    // An empty path closes the file: nothing is written.
    void open(std::filesystem::path path);
    const std::optional<std::filesystem::path>& path() const { return path_; }
    // `line` must not hold a line break.
    void append(std::string_view line);

  private:
    bool ends_mid_line() const;

    Log& log_;
    std::optional<std::filesystem::path> path_;
    bool failure_reported_ = false;
    bool tail_checked_ = false;
};

// A stored device id in `file`, or a fresh one stored there; with no file (or
// one that cannot be written) a fresh id that lives only as long as the caller keeps it.
std::string load_or_make_device_id(const std::optional<std::filesystem::path>& file, Log& log);

}  // namespace engine
