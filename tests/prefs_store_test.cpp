/*
 * Puts string key-value stores through writing, reading back, deleting and refusing bad text, one
 * kept in memory and one on disk. The disk tests then reopen stores on one temporary folder, or
 * plant and remove files under them, to show what survives a restart. The fixtures own the folder
 * and the log while the stores are locals of the tests, so a store goes away before what it was
 * given. The last test works out the default folder from made-up environment variables.
 */
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/file_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/preferences_folder.h"
#include "support/prefs_temp_folder.h"

namespace {

using engine::FilePreferenceStore;
using engine::PreferenceStore;

// Read in binary, so the text compares byte for byte with what was written. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string read_store_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// The behaviour every store shares, run against each kind.
class EveryStore : public ::testing::TestWithParam<std::string> {
  protected:
    std::unique_ptr<PreferenceStore> make_store() {
        if (GetParam() == "memory") return std::make_unique<engine::MemoryPreferenceStore>();
        return std::make_unique<FilePreferenceStore>(
            FilePreferenceStore::Options{.folder = folder_.path(), .log = &log_});
    }
    test_support::TempFolder folder_;
    engine::Log log_;
};

TEST_P(EveryStore, SetGetOverwriteAndDelete) {
    auto store = make_store();
    EXPECT_FALSE(store->has_key("PlayerData"));
    EXPECT_EQ(store->get_string("PlayerData"), std::nullopt);

    store->set_string("PlayerData", R"({"coin":3})");
    store->set_string("音效", "关卡胜利2");
    store->set_string("empty", "");
    EXPECT_EQ(store->get_string("PlayerData"), R"({"coin":3})");
    EXPECT_EQ(store->get_string("音效"), "关卡胜利2");
    // An empty value is a value: the record loader tells it from a missing key.
    EXPECT_TRUE(store->has_key("empty"));
    EXPECT_EQ(store->get_string("empty"), "");

    store->set_string("PlayerData", R"({"coin":4})");
    EXPECT_EQ(store->get_string("PlayerData"), R"({"coin":4})");

    store->delete_key("PlayerData");
    store->delete_key("never there");
    EXPECT_FALSE(store->has_key("PlayerData"));
    EXPECT_EQ(store->get_string("音效"), "关卡胜利2");
    EXPECT_TRUE(store->save());
}

TEST_P(EveryStore, RefusesTextThatIsNotUtf8AndKeepsTheOldValue) {
    auto store = make_store();
    store->set_string("k", "old");
    EXPECT_THROW(store->set_string("k", "\xC3"), std::invalid_argument);          // cut short
    EXPECT_THROW(store->set_string("k", "\xC0\xAF"), std::invalid_argument);      // overlong '/'
    EXPECT_THROW(store->set_string("k", "\xED\xA0\x80"), std::invalid_argument);  // surrogate
    EXPECT_THROW(store->set_string("\xFF", "value"), std::invalid_argument);
    EXPECT_EQ(store->get_string("k"), "old");
    EXPECT_FALSE(store->has_key("\xFF"));
}

// These strings are what make_store() compares with. A name it does not know gives the file store,
// so a new kind needs a branch there too.
INSTANTIATE_TEST_SUITE_P(Stores, EveryStore, ::testing::Values("memory", "file"));

class FileStore : public ::testing::Test {
  protected:
    FilePreferenceStore open() { return FilePreferenceStore({.folder = folder_.path(), .log = &log_}); }
    std::filesystem::path file() const { return folder_.path() / "preferences.json"; }
    std::vector<std::filesystem::path> broken_files() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            if (entry.path().filename().string().find(".broken-") != std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }
    test_support::TempFolder folder_;
    engine::Log log_;
    engine::LogCapture capture_{log_};
};

TEST_F(FileStore, ReopenedStoreReadsBackEveryChange) {
    {
        // No save() is called here: the changes must reach the disk without it. The inner block
        // ends the first store before the second reads the folder.
        FilePreferenceStore store = open();
        store.set_string("PlayerData", R"({"coin":30,"skin":"忍者"})");
        store.set_string("gone", "soon");
        store.set_string("kept", "1");
        store.delete_key("gone");
    }
    FilePreferenceStore reopened = open();
    EXPECT_EQ(reopened.get_string("PlayerData"), R"({"coin":30,"skin":"忍者"})");
    EXPECT_EQ(reopened.get_string("kept"), "1");
    EXPECT_FALSE(reopened.has_key("gone"));
    EXPECT_EQ(reopened.set_aside_file(), std::nullopt);

    // One JSON object of strings, written as a whole.
    const auto on_disk = nlohmann::json::parse(read_store_file(file()));
    // Parsed values are compared, so key order and spacing in the file do not matter. PlayerData
    // stays a string holding JSON text, not a nested object.
    EXPECT_EQ(on_disk,
              nlohmann::json::parse(R"({"PlayerData":"{\"coin\":30,\"skin\":\"忍者\"}","kept":"1"})"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "preferences.json.tmp"));
}

TEST_F(FileStore, MakesAMissingFolder) {
    const auto nested = folder_.path() / "a" / "b";
    {
        FilePreferenceStore store({.folder = nested, .log = &log_});
        store.set_string("k", "v");
    }
    FilePreferenceStore reopened({.folder = nested, .log = &log_});
    EXPECT_EQ(reopened.get_string("k"), "v");
}

TEST_F(FileStore, BrokenFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The last case needs its explicit length of 3: a string built from the literal alone would
    // stop at the leading zero byte and be empty, repeating the second case.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"PlayerData\":\"{\\\"coin\\\":3"},
        {"empty file", ""},
        {"not an object", R"(["PlayerData"])"},
        {"a value that is not a string", R"({"PlayerData":{"coin":3}})"},
        {"binary junk", std::string("\x00\xFF\x13", 3)},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        // Files from the previous case go first, so the count of exactly one below belongs to this
        // case. Clearing the capture does the same for the log message.
        for (const auto& old : broken_files()) std::filesystem::remove(old);
        write_file(file(), contents);
        capture_.clear();

        FilePreferenceStore store = open();
        EXPECT_FALSE(store.has_key("PlayerData"));
        ASSERT_TRUE(store.set_aside_file().has_value());
        EXPECT_EQ(read_store_file(*store.set_aside_file()), contents)
            << "the broken text must survive untouched";
        EXPECT_EQ(broken_files().size(), 1u);
        EXPECT_TRUE(capture_.contains("kept it as"));

        // The store works normally afterwards.
        store.set_string("PlayerData", "{}");
        // Opens a second store while the first is still alive, so the value must already be on
        // disk.
        EXPECT_EQ(open().get_string("PlayerData"), "{}");
    }
}

TEST_F(FileStore, SecondBrokenFileInTheSameSecondGetsItsOwnName) {
    write_file(file(), "garbage one");
    // The path is copied out before the temporary store ends. The clock is not controlled; the two
    // openings simply follow closely enough to share a second as a rule.
    const auto first = open().set_aside_file();
    write_file(file(), "garbage two");
    const auto second = open().set_aside_file();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(read_store_file(*first), "garbage one");
    EXPECT_EQ(read_store_file(*second), "garbage two");
}

TEST_F(FileStore, FailedWriteIsReportedAndRetriedBySave) {
    FilePreferenceStore store = open();
    store.set_string("a", "1");
    std::filesystem::remove_all(folder_.path());  // the folder vanishes under the running game

    store.set_string("b", "2");
    EXPECT_TRUE(capture_.contains("preferences: cannot create"));
    EXPECT_EQ(store.get_string("b"), "2") << "the change is kept in memory";
    EXPECT_FALSE(store.save()) << "a failed write must not be reported as saved";

    std::filesystem::create_directories(folder_.path());
    // The folder came back empty, so save() has to write the whole set from memory: a, stored
    // before the loss, as well as b, whose write failed.
    EXPECT_TRUE(store.save());
    FilePreferenceStore reopened = open();
    EXPECT_EQ(reopened.get_string("a"), "1");
    EXPECT_EQ(reopened.get_string("b"), "2");
}

TEST(PreferencesFolder, FollowsTheOverrideThenXdgThenHome) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        Env env;
        std::filesystem::path expected;
    };
    // An override is used as it stands, while the other bases get a quillon folder added. A
    // relative XDG path or an empty value passes the choice on, so "rel" with HOME /h gives
    // /h/.local/share/quillon.
    const std::vector<Case> cases = {
        {"override wins",
         {{"QUILLON_PREFS_DIR", "/data/q"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}},
         "/data/q"},
        {"xdg data home", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/quillon"},
        {"relative xdg is ignored", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/quillon"},
        {"empty values are unset",
         {{"QUILLON_PREFS_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
         "/h/.local/share/quillon"},
        {"no home", {}, std::filesystem::temp_directory_path() / "quillon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Env env = c.env;
        // Stands in for the process environment, which the test leaves alone. A missing name gives
        // nullopt but an empty one gives an empty string, so the function under test must treat
        // the two alike.
        auto lookup = [&env](const char* name) -> std::optional<std::string> {
            if (auto it = env.find(name); it != env.end()) return it->second;
            return std::nullopt;
        };
        EXPECT_EQ(engine::default_preferences_folder(lookup), c.expected);
    }
}

}  // namespace
