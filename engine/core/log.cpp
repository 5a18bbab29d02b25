/*
 * Sends each line to stderr, to the registered sinks or to both; LogCapture is itself a sink for
 * as long as it lives.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::write(LogLevel level, std::string_view line) {
    if (sinks_.empty() || echo_) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    // A sink may remove itself; iterate over a copy.
    const auto sinks = sinks_;
    // Because of the copy, a sink removed during this loop can still get the current line, and one
    // added starts with the next.
    for (const Entry& e : sinks) e.sink(level, line);
}

int Log::add_sink(Sink sink) {
    sinks_.push_back({next_id_, std::move(sink)});
    return next_id_++;
}

void Log::remove_sink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

// The sink holds this object's address, so the destructor must remove it, and the log has to
// outlive the capture.
LogCapture::LogCapture(Log& log)
    : log_(log), id_(log.add_sink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); })) {}

LogCapture::~LogCapture() {
    log_.remove_sink(id_);
}

bool LogCapture::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace engine
