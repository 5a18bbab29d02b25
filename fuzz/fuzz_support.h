#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "fuzz/harnesses.h"
#include "game/content/simulation.h"

// What the harnesses share: the input split into its naming line and the
// file, a private copy of the shipped content to put a file into, and runs of
// the headless runner whose trace goes nowhere.
namespace Quillon::fuzz {

std::string text_of(Bytes data);

// "NAME [SCENE]\nBODY": the first line's words and the rest. Without a
// newline the whole input is the body.
struct NamedInput {
    std::string name;
    std::string scene;
    std::string body;
};
NamedInput split_named(Bytes data);

// The stems of the shipped .json files of a content folder ("prefabs"), sorted.
const std::vector<std::string>& shipped_names(const std::string& folder);
// `name` when it is one of them, else the first: an input never names a
// file outside the folder.
std::string shipped_or_first(const std::string& name, const std::string& folder);

// A copy of the build's content folder, made once a process (removed at its
// exit), so that a harness can put a file of its own in place of a shipped one.
const std::filesystem::path& content_copy();

// Puts `text` at `relative` in the content copy while it lives; the shipped
// file comes back afterwards, so one input never leaks into the next.
class ContentPatch {
  public:
    ContentPatch(std::string relative, const std::string& text);
    ~ContentPatch();
    ContentPatch(const ContentPatch&) = delete;
    ContentPatch& operator=(const ContentPatch&) = delete;

  private:
    std::string relative_;
    std::optional<std::string> shipped_;
};

// An empty folder of the process's own, emptied again at every call.
const std::filesystem::path& fresh_folder(const std::string& name);

// Writes `text` to `path`, creating its folder.
void write_text(const std::filesystem::path& path, std::string_view text);

// Plays one run on the content copy with the trace thrown away. The
// runner's own refusals (broken content, a wrong script, a goal not reached)
// are outcomes; anything else leaves as an exception.
SimOutcome run_quietly(SimOptions options, const std::optional<engine::json::Json>& script = std::nullopt);

// The scene a file is played in: `scene` when it is a scene of the build or
// a shipped level's name, else `fallback`.
std::string playable_scene(const std::string& scene, const std::string& fallback);

}  // namespace Quillon::fuzz
