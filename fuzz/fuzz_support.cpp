/*
 * Supports the fuzz harnesses with input splitting, lookups of shipped names and files to work on.
 * Shipped content is copied once into a temporary folder of the process, and that copy is what
 * patches change and runs read by default, so the shipped folder is only read. A patch puts the
 * old file back when it is destroyed, which lets one input after another share the copy.
 */
#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "engine/core/file_text.h"

namespace Quillon::fuzz {

namespace {

const std::filesystem::path kShipped = QUILLON_CONTENT_DIR;

// A stream buffer that takes everything and keeps nothing.
class DiscardBuffer : public std::streambuf {
  protected:
    // Returning eof would signal failure, so an eof argument is answered with 0.
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The process's temporary folder, removed when it ends.
class ProcessFolder {
  public:
    ProcessFolder() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string and
        // afterwards holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~ProcessFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A second owner would delete the same folder.
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const std::filesystem::path& process_folder() {
    static const ProcessFolder folder;
    return folder.path();
}

std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

std::string text_of(Bytes data) {
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
}

// A first line "a b" followed by "{}" gives the name "a", the scene "b" and the body "{}". Further
// words on the first line are dropped, and text without a newline is all body.
NamedInput split_named(Bytes data) {
    const std::string text = text_of(data);
    const std::size_t end = text.find('\n');
    if (end == std::string::npos) return {"", "", text};
    const std::vector<std::string> words = words_of(std::string_view(text).substr(0, end));
    NamedInput input;
    if (!words.empty()) input.name = words[0];
    if (words.size() > 1) input.scene = words[1];
    input.body = text.substr(end + 1);
    return input;
}

// Reads a folder's names on the first request and keeps them; map entries stay put, so the
// returned reference survives later requests for other folders.
const std::vector<std::string>& shipped_names(const std::string& folder) {
    static std::map<std::string, std::vector<std::string>> known;
    auto [it, fresh] = known.try_emplace(folder);
    if (fresh) {
        for (const auto& entry : std::filesystem::directory_iterator(kShipped / folder)) {
            if (entry.path().extension() == ".json") it->second.push_back(entry.path().stem().string());
        }
        // Directory order is unspecified; sorting makes the first name, used as a fallback, the
        // same in each run.
        std::sort(it->second.begin(), it->second.end());
        if (it->second.empty()) throw std::runtime_error("no shipped files in " + folder);
    }
    return it->second;
}

std::string shipped_or_first(const std::string& name, const std::string& folder) {
    const std::vector<std::string>& names = shipped_names(folder);
    return std::find(names.begin(), names.end(), name) != names.end() ? name : names.front();
}

const std::filesystem::path& content_copy() {
    static const std::filesystem::path copy = [] {
        const std::filesystem::path folder = process_folder() / "content";
        std::filesystem::copy(kShipped, folder, std::filesystem::copy_options::recursive);
        return folder;
    }();
    return copy;
}

void write_text(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The old text is read before it is overwritten, as the destructor needs it. The body uses
// `relative_` because the parameter has been moved from.
ContentPatch::ContentPatch(std::string relative, const std::string& text) : relative_(std::move(relative)) {
    const std::filesystem::path path = content_copy() / relative_;
    shipped_ = engine::read_file_text(path).text;
    write_text(path, text);
}

// Patches of the same file must end in reverse order, because each restores the text it found,
// which may be another patch's.
ContentPatch::~ContentPatch() {
    const std::filesystem::path path = content_copy() / relative_;
    if (shipped_) {
        write_text(path, *shipped_);
    } else {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

// Each call empties the folder of that name, so what an earlier call returned for it loses its
// contents.
const std::filesystem::path& fresh_folder(const std::string& name) {
    static std::map<std::string, std::filesystem::path> folders;
    std::filesystem::path& folder = folders[name];
    if (folder.empty()) folder = process_folder() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

SimOutcome run_quietly(SimOptions options, const std::optional<engine::json::Json>& script) {
    // The default is the copy, so the patches in force are what the run reads.
    if (options.content_dir.empty()) options.content_dir = content_copy();
    DiscardBuffer discard;
    std::ostream trace(&discard);
    return run_simulation(options, trace, script);
}

// The fallback is returned unchecked, so the caller must pass a playable one.
std::string playable_scene(const std::string& scene, const std::string& fallback) {
    if (scene == "start" || scene == "Main") return scene;
    const std::vector<std::string>& levels = shipped_names("levels");
    return std::find(levels.begin(), levels.end(), scene) != levels.end() ? scene : fallback;
}

}  // namespace Quillon::fuzz
