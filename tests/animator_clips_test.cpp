/*
 * Tests the reading of JSON animation clips at three levels: the reader alone on inline text, good
 * and broken; the library, which finds files by name in a content directory and keeps what it has
 * read; and the game's own shipped clips, with the needed ones held to their length, looping, end
 * events and track paths. The first two levels make their own input, so a failure there points at
 * the code, while one in the last test can also come from a content file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/animation/animation_clip_library.h"
#include "engine/animation/clip_reader.h"
#include "engine/world/world.h"

namespace {

using engine::read_animation_clip;

TEST(AnimatorClips, ReadsTracksEventsAndDefaultsOfTheFileForm) {
    // The text leaves out loop, the second track's path and the depth of the scale, and lists the
    // later event first, so the defaults and the sorting checked below have something to act on.
    const auto result = read_animation_clip(R"({
        "length": 0.5,
        "tracks": [
            {"path": "panel", "property": "scale", "keys": [{"time": 0, "value": [0.5, 0.5]}]},
            {"property": "active", "keys": [{"time": 0.5, "value": false}]}
        ],
        "events": [{"time": 0.5, "function": "b"}, {"time": 0.1, "function": "a"}]
    })",
                                            "pop");
    // An assertion and not an expectation, because the next line dereferences the clip; the size
    // checks below guard the indexing in the same way.
    ASSERT_TRUE(result.clip) << result.error;
    const engine::AnimationClip& clip = *result.clip;
    EXPECT_EQ(clip.name, "pop");
    EXPECT_FALSE(clip.loop);
    ASSERT_EQ(clip.tracks.size(), 2u);
    EXPECT_EQ(clip.tracks[0].keys[0].value, engine::Vec3(0.5f, 0.5f, 1.0f)) << "a 2D scale keeps depth 1";
    EXPECT_EQ(clip.tracks[1].path, "");
    EXPECT_EQ(clip.tracks[1].property, engine::ClipProperty::Active);
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].function, "a") << "events are kept in time order";
}

TEST(AnimatorClips, BrokenFilesNameTheFieldThatIsWrong) {
    // The text is the content of a clip file, and the error is a part of the message it must give,
    // mostly led by the path of the wrong field.
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text is wrong in one place, so the message cannot be about something else. The clips
    // are read under the name "clip", which is why "other" is refused, and the event at time 2 is
    // outside because its clip has length 1.
    const Case cases[] = {
        {"{", "not valid JSON (parse error at line 1, column 2"},
        {R"({"loop": true})", "length: missing"},
        {R"({"length": -1})", "length: must not be negative"},
        {R"({"length": 0, "loop": true})", "length: a looping clip needs a length above 0"},
        {R"({"length": 1, "name": "other"})", "name: must be \"clip\", the file's name"},
        {R"({"length": 1, "tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]})",
         "tracks[0].property: unknown property \"colour\""},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [{"time": "0", "value": 1}]}]})",
         "tracks[0].keys[0].time: expected a number, found a string"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 0}]}]})",
         "tracks[0].keys[1].time: keys must be in time order"},
        {R"({"length": 1, "tracks": [{"property": "position", "keys": [{"time": 0, "value": [1]}]}]})",
         "tracks[0].keys[0].value: expected an array of 2 to 3 numbers, found an array of 1"},
        {R"({"length": 1, "tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})",
         "tracks[0].keys[0].value: expected true or false, found an integer"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": []}]})",
         "tracks[0].keys: expected a list"},
        {R"({"length": 1, "events": [{"time": 2, "function": "late"}]})",
         "events[0].time: 2.000000 is outside"},
        {R"({"length": 1, "events": [{"time": 1, "function": ""}]})",
         "events[0].function: expected the name"},
    };
    for (const Case& c : cases) {
        const auto result = read_animation_clip(c.text, "clip");
        EXPECT_FALSE(result.clip) << c.text;
        // Only a part of the message is looked for, so the wording around it may change; find
        // returns npos when that part is absent.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.text << "\n  gave: " << result.error;
    }
}

TEST(AnimatorClips, LibraryReadsAFileOnceAndReportsABrokenOneOnceWithItsPath) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillon_animator_clips_test";
    std::filesystem::create_directories(dir / "animations");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the library reads them.
    std::ofstream(dir / "animations" / "good.json") << R"({"length": 0.5})";
    std::ofstream(dir / "animations" / "bad.json") << R"({"length": "long"})";

    engine::World world({.seed = 1, .content_dir = dir, .preferences = {}, .audio = {}});
    // Has to exist before the first lookup, since the messages counted below are logged during the
    // lookups.
    engine::LogCapture log(world.log());
    auto& library = world.service<engine::AnimationClipLibrary>();
    const engine::AnimationClip* good = library.find("good");
    ASSERT_NE(good, nullptr);
    EXPECT_FLOAT_EQ(good->length, 0.5f);
    // The same address shows that the second lookup returns the stored clip and does not build a
    // new one.
    EXPECT_EQ(library.find("good"), good);
    EXPECT_EQ(library.find("bad"), nullptr);
    // Repeated on purpose: of the two log lines expected below, one is for this file and one for
    // the absent file, so a second report here would make three.
    EXPECT_EQ(library.find("bad"), nullptr);
    EXPECT_EQ(library.find("absent"), nullptr);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("animations/bad.json: length: expected a number"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("animations/absent.json: no such file"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// The content checker for animator clips: every file reads, and the clips the
// screens and the boss-fight meter play exist with the events they rely on.
TEST(AnimatorClips, ShippedClipsReadAndCarryTheEventsTheScreensExpect) {
    // The directory comes from a macro that the build has to define; without it this file does not
    // compile.
    const std::filesystem::path dir = std::filesystem::path(QUILLON_CONTENT_DIR) / "animations";
    std::map<std::string, engine::AnimationClip> clips;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The stem serves as the map key and as the name the reader compares with a name inside
        // the file: bossFight.json gives bossFight.
        const std::string name = entry.path().stem().string();
        auto result = read_animation_clip(text.str(), name);
        ASSERT_TRUE(result.clip) << entry.path() << ": " << result.error;
        clips.emplace(name, std::move(*result.clip));
    }
    // clip -> the handlers it must call at its end (routed clips get theirs at run time)
    const std::map<std::string, std::vector<std::string>> expected = {
        {"missionSuccessIn", {}},
        {"missionSuccessOut", {}},
        {"missionFailedIn", {}},
        {"missionFailedOut", {}},
        {"removeAdTipsIn", {}},
        {"removeAdTipsOut", {}},
        {"VideoSkinIn", {}},
        {"VideoSkinOut", {"video_skin_out_stage_finished"}},
        {"bossHelperIn", {}},
        {"bossFight", {"active_update"}},
        {"bossFightNext", {"active_update"}},
    };
    // Only the clips listed above are held to these rules; other files in the directory just have
    // to be readable.
    for (const auto& [name, at_end] : expected) {
        auto it = clips.find(name);
        ASSERT_NE(it, clips.end()) << "content/animations/" << name << ".json is missing";
        const engine::AnimationClip& clip = it->second;
        EXPECT_GT(clip.length, 0.0f) << name;
        EXPECT_FALSE(clip.loop) << name;
        std::vector<std::string> found;
        for (const auto& event : clip.events) {
            // The times are compared exactly, so the file must give the event the same number as
            // the length. In a clip of length 0.5, an event at 0.4 is not collected and may call
            // what it likes.
            if (event.time == clip.length) found.push_back(event.function);
        }
        // An empty list is a demand too: such a clip must have no event at its very end.
        EXPECT_EQ(found, at_end) << name;
        for (const auto& track : clip.tracks) {
            // The slash keeps out names that merely begin alike: panel/title passes, while panel2
            // and the empty path do not.
            const bool in_panel = track.path == "panel" || track.path.starts_with("panel/");
            EXPECT_TRUE(in_panel) << name << ": screens move their panel or what is on it, not "
                                  << track.path;
        }
    }
}

}  // namespace
