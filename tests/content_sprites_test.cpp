// The pictures of the content: every sprite a document, table, rig or built
// level names has its SVG under content/sprites, and every SVG there is a
// self-contained picture whose native size the catalogue can read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "engine/ui/sprite_catalogue.h"
#include "engine/world/world.h"
#include "game/content/level_scene.h"
#include "tests/support/levels_shipped.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

using Json = engine::json::Json;

const std::filesystem::path kContent = QUILLON_CONTENT_DIR;
// Built from kContent, so it must stay below it: globals of one source file are initialised in the
// order they are written.
const std::filesystem::path kSprites = kContent / "sprites";

// Reads the bytes unchanged. A file that cannot be opened gives an empty string instead of an
// error, which the JSON check below then reports as not being JSON.
std::string read_sprite_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Missing parent folders are made first, since a stream does not create them. The stream is a
// temporary that closes at the end of its statement, so the content is on disk when this returns;
// an existing file is replaced.
void write_file(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Fields that name sprites: "sprite", "sprites" (a rig skin's part pictures),
// the picture lists ("frams", "season_frame", "tips_fram", "skin_use_frame",
// ...) and the decoration lists of each season ("spring_tree", ...).
bool names_sprites(const std::string& key) {
    static const std::regex decoration("(spring|summer|autumn|winter)_(tree|grass|stone)");
    std::string lower;
    // The cast matters: passing a negative char to tolower is undefined, which can happen for
    // bytes above 127 where char is signed.
    for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The first two are searched anywhere in the key, and "fram" covers "frams" as well as
    // "frame". The decoration pattern must match the whole key: "spring_tree" does,
    // "spring_tree_count" does not. A key caught by accident does no harm if it holds numbers,
    // because collect_names takes strings alone.
    return lower.find("sprite") != std::string::npos || lower.find("fram") != std::string::npos ||
           std::regex_match(lower, decoration);
}

// `where` is the file the name was found in, for the failure message.
using SpriteUses = std::map<std::string, std::set<std::string>>;

// Used once a sprite field has been entered: from there on, strings at any depth count as picture
// names, whatever their keys are. Numbers, booleans and null are passed over. The set keeps a file
// once, even if it names the same picture often.
void collect_names(const Json& value, const std::string& where, SpriteUses& uses) {
    if (value.is_string()) {
        // An empty name draws nothing; it needs no picture.
        if (!value.get<std::string>().empty()) uses[value.get<std::string>()].insert(where);
    } else if (value.is_array()) {
        for (const Json& item : value) collect_names(item, where, uses);
    } else if (value.is_object() && !value.contains("ref")) {  // a reference names an object, not a sprite
        for (const auto& [key, item] : value.items()) collect_names(item, where, uses);
    }
}

// Looks for sprite fields and hands their values to collect_names, which does not come back here.
// In {"title": "a", "sprites": {"head": "b/c"}} the title is skipped and "b/c" is collected,
// although "head" alone would not qualify.
void collect_uses(const Json& value, const std::string& where, SpriteUses& uses) {
    if (value.is_array()) {
        for (const Json& item : value) collect_uses(item, where, uses);
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            if (names_sprites(key)) {
                collect_names(item, where, uses);
            } else {
                collect_uses(item, where, uses);
            }
        }
    }
}

// Every JSON file of the content whose path starts with `prefix` (or
// does not, with `inside` false).
SpriteUses uses_in_content(const std::string& prefix, bool inside) {
    SpriteUses uses;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The generic form has forward slashes on each platform, so a prefix such as "figures/"
        // also matches on Windows.
        const std::string where = std::filesystem::relative(entry.path(), kContent).generic_string();
        // Skips a file when its place and the wanted side differ. With prefix "figures/" and
        // inside false, a path under figures/ gives true != false and is left out, and the
        // remaining files are read.
        if (where.starts_with(prefix) != inside) continue;
        const Json document =
            Json::parse(read_sprite_file(entry.path()), nullptr, /*allow_exceptions=*/false);
        // With exceptions turned off, the parser returns a discarded value for bad JSON. The
        // failure is recorded and the loop goes on, so a single run reports each such file.
        if (document.is_discarded()) {
            ADD_FAILURE() << where << " is not JSON";
            continue;
        }
        collect_uses(document, where, uses);
    }
    return uses;
}

// The pictures the level builder adds to what the prefabs already name.
SpriteUses uses_in_built_levels() {
    SpriteUses uses;
    for (int index : test_support::shipped_level_indexes()) {
        const std::string where = "the built scene of map_0_" + std::to_string(index);
        try {
            // Reading or building a level may throw. Catching it inside the loop turns it into a
            // failure for that level and lets the others still be collected.
            collect_uses(Quillon::level_scene_document(test_support::shipped_level(index)), where, uses);
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << ": " << e.what();
        }
    }
    return uses;
}

// A name may contain folders: "ui/btn" is looked for as sprites/ui/btn.svg. The extension is
// appended to the text, so a dot inside a name is kept. Expectations do not stop the loop, and
// missing pictures are listed together, each with the places that name it.
void expect_pictures_for(const SpriteUses& uses) {
    for (const auto& [name, places] : uses) {
        std::string where;
        for (const std::string& place : places) where += (where.empty() ? "" : ", ") + place;
        EXPECT_TRUE(std::filesystem::is_regular_file(kSprites / (name + ".svg")))
            << "sprite \"" << name << "\" (named in " << where << ") has no picture "
            << engine::SpriteCatalogue::file_of(name);
    }
}

std::vector<std::filesystem::path> all_pictures() {
    std::vector<std::filesystem::path> files;
    // Iterating over a folder that does not exist would throw; an empty list lets the caller fail
    // with its own message.
    if (!std::filesystem::is_directory(kSprites)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSprites)) {
        // Files are listed whatever their extension, because the caller reports those that are not
        // SVG.
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

// What keeps a picture from being drawn the same by every backend: links to
// other files or the web, embedded pictures, and text that needs a font.
std::vector<std::string> outside_dependencies(const std::string& svg) {
    // The target is the second group, as the first is the optional xlink: prefix. A target
    // starting with "#" points inside the picture itself and is allowed, so href="#leaf" passes
    // while href="leaf.png" is reported.
    static const std::regex href(R"re((xlink:)?href\s*=\s*["']([^"']*)["'])re");
    // An opening quote is skipped before the target is captured, so url(#shade) and url('#shade')
    // are treated alike.
    static const std::regex url(R"re(url\(\s*['"]?([^)'"]*))re");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), href); it != std::sregex_iterator(); ++it) {
        if (!(*it)[2].str().starts_with("#")) found.push_back("link to " + (*it)[2].str());
    }
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), url); it != std::sregex_iterator(); ++it) {
        if (!(*it)[1].str().starts_with("#")) found.push_back("url(" + (*it)[1].str() + ")");
    }
    // Plain text searches: "<text" also finds <textPath>, and an element is listed once however
    // often it occurs.
    for (const char* element : {"<image", "<text", "<foreignObject", "<script", "@import", "font-family"}) {
        if (svg.find(element) != std::string::npos) found.push_back(element);
    }
    return found;
}

// Reads four numbers separated by spaces, or by a comma right after a number. "0 0 12 8" and
// "0,0,12,8" both pass. With "0 0 12" the last read fails, and "0 0 0 8" has no width, so both are
// refused.
bool is_positive_view_box(const std::string& view_box) {
    std::istringstream in(view_box);
    float x = 0, y = 0, w = 0, h = 0;
    char comma = 0;
    in >> x;
    if (in.peek() == ',') in >> comma;
    in >> y;
    if (in.peek() == ',') in >> comma;
    in >> w;
    if (in.peek() == ',') in >> comma;
    in >> h;
    return !in.fail() && w > 0 && h > 0;
}

// The rigs' pictures are drawn and checked on their own, below.
TEST(ContentSprites, EveryPictureNamedByDocumentsTablesAndLevelsExists) {
    SpriteUses uses = uses_in_content("figures/", false);
    // Merged by name, so a picture used in a prefab and in a built level keeps both places for the
    // failure message.
    for (auto& [name, places] : uses_in_built_levels()) uses[name].insert(places.begin(), places.end());
    // Guards against an empty pass: with no names collected, there would be nothing to look up.
    ASSERT_FALSE(uses.empty()) << "no sprite names found in " << kContent;
    expect_pictures_for(uses);
}

TEST(ContentSprites, EveryPictureOfTheFiguresExists) {
    const SpriteUses uses = uses_in_content("figures/", true);
    ASSERT_FALSE(uses.empty()) << "no part pictures found in content/figures";
    expect_pictures_for(uses);
}

TEST(ContentSprites, EveryPictureIsASelfContainedSvgWithANativeSize) {
    const std::vector<std::filesystem::path> files = all_pictures();
    ASSERT_FALSE(files.empty()) << "no pictures in " << kSprites;
    std::uintmax_t total_bytes = 0;
    for (const std::filesystem::path& file : files) {
        const std::string name = std::filesystem::relative(file, kSprites).string();
        // Counted before the extension is checked, so a stray file that is not an SVG still adds
        // to the total.
        total_bytes += std::filesystem::file_size(file);
        if (file.extension() != ".svg") {
            ADD_FAILURE() << name << ": only SVG pictures belong in content/sprites";
            continue;
        }
        const std::string svg = read_sprite_file(file);
        const auto attributes = engine::svg_root_attributes(svg);
        // An assertion, because the attributes are read below; a picture without a root ends the
        // case here. The checks that follow are expectations and let the loop continue.
        ASSERT_TRUE(attributes.has_value()) << name << ": no root <svg> element";
        EXPECT_TRUE(engine::svg_native_size(svg).has_value())
            << name << ": the root needs a positive width and height in pixels";
        const auto view_box = attributes->find("viewBox");
        // The end check comes first, so a missing viewBox is never read.
        EXPECT_TRUE(view_box != attributes->end() && is_positive_view_box(view_box->second))
            << name << ": the root needs a viewBox with a positive size";
        for (const std::string& dependency : outside_dependencies(svg)) {
            ADD_FAILURE() << name << ": depends on something outside the picture: " << dependency;
        }
    }
    // Every picture ships with the game, also on the web.
    EXPECT_LT(total_bytes, 2u * 1024u * 1024u) << "content/sprites has grown past 2 MB";
}

// ---- Reading native sizes --------------------------------------------------

TEST(SvgNativeSize, ReadsTheRootsDeclaredPixelSize) {
    struct Case {
        const char* svg;
        std::optional<engine::Vec2> size;
    };
    // The accepted cases show that a prolog, a comment holding a false <svg> and a doctype are
    // skipped, that either quote, spaces around "=" and "px" are fine, and that a prefixed root
    // counts. The refused ones cover relative units, zero and negative sizes, a tag cut off, a
    // longer element name, an <svg> that is not the root, and attributes without a space between
    // them.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80" viewBox="0 0 12 8"/>)",
         engine::Vec2{120, 80}},
        {"<?xml version=\"1.0\"?>\n<!-- a <svg width='1' height='1'> in a comment -->\n"
         "<!DOCTYPE svg>\n<svg height='40.5px' width = '64px'>\n<rect width='9' height='9'/></svg>",
         engine::Vec2{64, 40.5f}},
        {R"(<svg:svg width="10" height="20">)", engine::Vec2{10, 20}},
        {R"(<svg width="100%" height="80"/>)", std::nullopt},
        {R"(<svg width="0" height="80"/>)", std::nullopt},
        {R"(<svg width="-5" height="80"/>)", std::nullopt},
        {R"(<svg width="12em" height="80"/>)", std::nullopt},
        {R"(<svg viewBox="0 0 10 10"/>)", std::nullopt},
        {R"(<svg width="10" height="10)", std::nullopt},
        {R"(<svgx width="10" height="10"/>)", std::nullopt},
        {R"(<g><svg width="10" height="10"/></g>)", std::nullopt},
        {R"(<svg width="10"height="10"/>)", std::nullopt},
        {"text before <svg width='10' height='10'/>", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the SVG text of the current case to any failure inside the loop.
        SCOPED_TRACE(c.svg);
        const std::optional<engine::Vec2> size = engine::svg_native_size(c.svg);
        // Asserting that both have a size, or neither has one, is what allows c.size to be read
        // inside the branch below.
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_FLOAT_EQ(size->x, c.size->x);
            EXPECT_FLOAT_EQ(size->y, c.size->y);
        }
    }
}

class SpriteCatalogueTest : public ::testing::Test {
  protected:
    // The files exist before the world is made on the folder. btn has a viewBox of 1 by 1, so a
    // size of 160 by 150 can come only from its width and height. outside.svg has a valid size but
    // lies above sprites/, so refusing it is a matter of its path and not of its content.
    void SetUp() override {
        write_file(folder_.path() / "sprites/ui/btn.svg",
                   R"(<svg width="160" height="150" viewBox="0 0 1 1"/>)");
        write_file(folder_.path() / "sprites/ui/sized_in_percent.svg", R"(<svg width="50%" height="50%"/>)");
        write_file(folder_.path() / "outside.svg", R"(<svg width="5" height="5"/>)");
        engine::WorldOptions options;
        options.content_dir = folder_.path();
        world_ = std::make_unique<engine::World>(std::move(options));
    }
    engine::SpriteCatalogue& catalogue() { return world_->service<engine::SpriteCatalogue>(); }

    // Declared before world_, so the folder is still there while the world is destroyed.
    test_support::TempFolder folder_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(SpriteCatalogueTest, KnowsThePictureSizesOfTheContentFolder) {
    const std::optional<engine::Vec2> size = catalogue().native_size("ui/btn");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->x, 160.0f);
    EXPECT_EQ(size->y, 150.0f);
    // Remembered: a picture changed on disk later does not move a laid-out UI.
    write_file(folder_.path() / "sprites/ui/btn.svg", R"(<svg width="1" height="1"/>)");
    // The file now says 1 by 1, and 160 shows that the first answer is reused instead of the file
    // being read again.
    EXPECT_EQ(catalogue().native_size("ui/btn")->x, 160.0f);
}

TEST_F(SpriteCatalogueTest, HasNoSizeForMissingUnsizedOrOutsidePictures) {
    engine::LogCapture log(world_->log());
    for (const char* name :
         {"ui/none", "", "../outside", "ui/../../outside", "/ui/btn", "ui//btn", "ui/sized_in_percent"}) {
        // The names fail for different reasons: no such file, no name, a climb out of sprites/
        // directly or by way of ui/, a leading slash, an empty path part, and a size given in
        // percent. "ui//btn" would reach a real picture on disk, so it is turned down for its
        // form.
        EXPECT_FALSE(catalogue().native_size(name).has_value()) << name;
    }
    EXPECT_TRUE(log.contains("sprites/ui/sized_in_percent.svg"));
    // Asked again, the unsized picture is not read and reported again.
    log.clear();
    EXPECT_FALSE(catalogue().native_size("ui/sized_in_percent").has_value());
    // The lack of a size is remembered just as a size is, so a UI that asks in each frame does not
    // fill the log.
    EXPECT_TRUE(log.lines().empty());
}

// Covers both kinds of name: ui/btn has a picture of height 150 and must answer 20, while
// made/at_run_time has no file at all and gets its size solely from the call.
TEST_F(SpriteCatalogueTest, SetSizesTakePrecedenceOverPictures) {
    catalogue().set_native_size("ui/btn", {10, 20});
    catalogue().set_native_size("made/at_run_time", {30, 40});
    EXPECT_EQ(catalogue().native_size("ui/btn")->y, 20.0f);
    EXPECT_EQ(catalogue().native_size("made/at_run_time")->x, 30.0f);
}

}  // namespace
