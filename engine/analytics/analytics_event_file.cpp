#include "engine/analytics/analytics_event_file.h"

#include <fstream>
#include <sstream>

#include "engine/ads/ad_identifiers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/atomic_file.h"

namespace engine {

void AnalyticsEventFile::open(std::filesystem::path path) {
    if (path.empty()) {
        path_.reset();
        return;
    }
    path_ = std::move(path);
    failure_reported_ = false;
    tail_checked_ = false;
}

bool AnalyticsEventFile::ends_mid_line() const {
    std::ifstream in(*path_, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    in.get(last);
    return last != '\n';
}

void AnalyticsEventFile::append(std::string_view line) {
    if (!path_) return;
    std::error_code error;
    std::filesystem::create_directories(path_->parent_path(), error);
    // A run that ended mid-line (a crash, a full disk) left a torn line: end
    // it first, so that the first event of this run gets a line of its own.
    const bool torn = !tail_checked_ && ends_mid_line();
    tail_checked_ = true;
    std::ofstream out(*path_, std::ios::binary | std::ios::app);
    if (out) {
        if (torn) out << '\n';
        out << line << '\n';
        out.flush();
    }
    if (!out && !failure_reported_) {
        failure_reported_ = true;
        log_.warning("analytics: cannot append to " + path_->string() + "; events are kept in memory only");
    }
}

namespace {
// Drawn from a generator of its own, unseeded: an id is new for every
// install, whatever seed a run plays with.
std::string fresh_device_id() {
    Random source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id(32, '0');
    for (char& c : id) c = kDigits[source.range(0, 16)];
    return id;
}

std::string trimmed_line(const std::string& text) {
    const std::size_t end = text.find_first_of("\r\n");
    return text.substr(0, end);
}
}  // namespace

std::string load_or_make_device_id(const std::optional<std::filesystem::path>& file, Log& log) {
    if (!file) return fresh_device_id();
    if (std::ifstream in(*file, std::ios::binary); in) {
        std::stringstream text;
        text << in.rdbuf();
        std::string stored = trimmed_line(text.str());
        if (is_hex_digits(stored, 32, false)) return stored;
        log.warning("analytics: the stored device id is not one; making a new one");
    }
    std::string made = fresh_device_id();
    std::error_code error;
    std::filesystem::create_directories(file->parent_path(), error);
    if (std::string problem = write_file_atomically(*file, made + "\n"); !problem.empty()) {
        log.warning("analytics: cannot keep the device id: " + problem);
    }
    return made;
}

}  // namespace engine
