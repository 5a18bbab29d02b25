#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The debug log. Lines go to every sink; with no sink they go to stderr.
// Tests add a sink to capture what was written.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void info(std::string_view line) { write(LogLevel::Info, line); }
    void warning(std::string_view line) { write(LogLevel::Warning, line); }
    void error(std::string_view line) { write(LogLevel::Error, line); }
    void write(LogLevel level, std::string_view line);

    int add_sink(Sink sink);
    void remove_sink(int id);
    // Keep lines to stderr even when sinks are present.
    void set_echo(bool echo) { echo_ = echo; }

  private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    int next_id_ = 1;
    bool echo_ = false;
};

// Collects the log's lines while it lives; for tests and the headless runner.
class LogCapture {
  public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

  private:
    Log& log_;
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace engine
