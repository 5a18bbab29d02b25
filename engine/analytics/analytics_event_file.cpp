#include "engine/analytics/analytics_event_file.h"

#include <cstdio>
#include <memory>

#include "engine/ads/ad_identifiers.h"
#include "engine/core/file_text.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/atomic_file.h"

namespace engine {

namespace {
// C stdio rather than file streams, which bring the locale machinery along.
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
File open_file(const std::filesystem::path& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode), std::fclose);
}
}  // namespace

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
    const File in = open_file(*path_, "rb");
    if (!in || std::fseek(in.get(), -1, SEEK_END) != 0) return false;
    const int last = std::fgetc(in.get());
    return last != EOF && last != '\n';
}

void AnalyticsEventFile::append(std::string_view line) {
    if (!path_) return;
    std::error_code error;
    std::filesystem::create_directories(path_->parent_path(), error);
    // A run that ended mid-line (a crash, a full disk) left a torn line: end
    // it first, so that the first event of this run gets a line of its own.
    const bool torn = !tail_checked_ && ends_mid_line();
    tail_checked_ = true;
    const File out = open_file(*path_, "ab");
    bool written = out != nullptr;
    if (written) {
        if (torn) written = std::fputc('\n', out.get()) != EOF;
        written = written && std::fwrite(line.data(), 1, line.size(), out.get()) == line.size() &&
                  std::fputc('\n', out.get()) != EOF && std::fflush(out.get()) == 0;
    }
    if (!written && !failure_reported_) {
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
    if (const FileText read = read_file_text(*file); read.text) {
        std::string stored = trimmed_line(*read.text);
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
