// The content checker for figures: every rig in content/figures parses, and
// every name of the animation-name table exists, with a fitting duration, in
// the rig that plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/figures/rig_reader.h"
#include "game/data/base_helper.h"
#include "game/data/design_tables.h"

namespace {

using Json = nlohmann::ordered_json;

const std::filesystem::path kContent = QUILLON_CONTENT_DIR;
constexpr const char* kTableFile = "tables/base_helper.json";
constexpr const char* kListsFile = "figures/animation_lists.json";

// The lists of the animation-name table, in the record's order, as the game loads them.
using TableLists = std::vector<std::pair<std::string, std::vector<std::string>>>;

TableLists table_lists() {
    struct Collect {
        TableLists lists;
        void operator()(std::string_view name, std::vector<std::string>& names) {
            // Copies the names, since the table they come from is a local of the try block and is
            // gone when the lists are returned.
            lists.emplace_back(name, names);
        }
    };
    Collect collect;
    try {
        Quillon::BaseHelper table = Quillon::load_base_helper(engine::Resources(kContent), kTableFile);
        table.visit_fields(collect);
    } catch (const std::exception& e) {
        // A table that fails to load is reported here and gives empty lists, so the loops of the
        // calling test have nothing to go through.
        ADD_FAILURE() << e.what();
    }
    return collect.lists;
}

std::string read_file(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty text and no error, so callers have to notice
    // that themselves: read_json() fails to parse it, and the docs test asserts that it is not
    // empty.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Json read_json(const char* relative) {
    try {
        return Json::parse(read_file(kContent / relative));
    } catch (const Json::exception& e) {
        ADD_FAILURE() << relative << ": " << e.what();
        // The failure is already recorded; an empty object lets the caller's loop over items() run
        // without a second exception.
        return Json::object();
    }
}

// Every rig of content/figures, read once for all the tests.
const std::map<std::string, engine::RigReadResult>& rigs() {
    static const auto all = [] {
        std::map<std::string, engine::RigReadResult> out;
        for (const auto& entry : std::filesystem::directory_iterator(kContent / "figures")) {
            const auto path = entry.path();
            // The file that maps lists to rigs lies in the same folder but is not a rig itself.
            if (path.extension() != ".json" || path.filename() == "animation_lists.json") continue;
            const std::string name = path.stem().string();
            // The result is kept even when it carries errors. EveryRigParses reports those, and
            // the other tests can still look the rig up.
            out.emplace(name, engine::read_rig(read_file(path), "figures/" + path.filename().string(), name));
        }
        return out;
    }();
    return all;
}

const engine::Rig* rig_named(const std::string& name) {
    auto it = rigs().find(name);
    // The pointer leads into the static map, so it stays valid to the end of the run. It is null
    // when there is no file of that name.
    return it == rigs().end() ? nullptr : &it->second.rig;
}

// How long a list's animations may last, by what the list is for.
struct DurationRule {
    const char* marker;  // a part of the list's name
    // Seconds, and both limits are allowed values.
    float shortest;
    float longest;
};
// The first marker found in the name wins, so a marker must stand before any shorter one it
// contains. "player_attack_animation_name" passes the first three rows and gets 0.5 to 1.0 from
// "attack". The empty marker fits every name and has to stay last.
const DurationRule kDurationRules[] = {
    {"beeattack", 0.3f, 1.0f},  // being hit: before "attack", which it contains
    {"die_standby", 1.0f, 2.5f}, {"standby", 1.0f, 2.5f}, {"attack", 0.5f, 1.0f},
    {"_die_", 0.8f, 1.5f},       {"", 0.2f, 2.5f},
};

const DurationRule& rule_for(const std::string& list) {
    for (const DurationRule& rule : kDurationRules) {
        if (list.find(rule.marker) != std::string::npos) return rule;
    }
    // The empty marker of the last row is found in each name, so the loop returns before this; the
    // line gives the function a result on every path.
    return kDurationRules[std::size(kDurationRules) - 1];
}

TEST(ContentFigures, EveryRigParses) {
    // With no rigs the loop below would run zero times and the test would pass without having
    // checked anything.
    ASSERT_FALSE(rigs().empty()) << "no rigs in " << (kContent / "figures");
    for (const auto& [name, result] : rigs()) {
        for (const std::string& error : result.errors) ADD_FAILURE() << error;
        EXPECT_FALSE(result.rig.animations.empty()) << "figures/" << name << ".json has no animations";
    }
}

TEST(ContentFigures, TableHasTheFiftyEightListsInOrderEachNamingSomething) {
    const Json table = read_json(kTableFile);
    std::vector<std::string> in_file;
    // The order is the file's own, because Json is the ordered kind; the default nlohmann::json
    // would sort the keys.
    for (const auto& [key, value] : table.items()) in_file.push_back(key);
    std::vector<std::string> in_record;
    for (const auto& [list, names] : table_lists()) {
        in_record.push_back(list);
        if (names.empty()) ADD_FAILURE() << kTableFile << ": " << list << ": names nothing";
        for (const std::string& name : names) {
            if (name.empty()) ADD_FAILURE() << kTableFile << ": " << list << ": an empty name";
        }
    }
    EXPECT_EQ(in_record.size(), 58u);
    // Comparing the two name lists as a whole catches a missing list, an extra one and two that
    // changed places.
    EXPECT_EQ(in_file, in_record) << kTableFile << ": the lists must stand in the table's order";
}

TEST(ContentFigures, FixedIndexListsHaveTheirEntries) {
    const TableLists lists = table_lists();
    struct Case {
        const char* list;
        std::size_t least;
        std::size_t most;
        const char* why;
    };
    // These lists are read by a computed index, so their length matters as much as their names. An
    // index of at most 3 needs exactly four entries; where least and most are equal, no other
    // length passes.
    const Case cases[] = {
        {"double_prop_animation_name", 2, 2, "entry 0 for a factor of 2, entry 1 for any other"},
        {"entourage_skin_name", 4, 4, "the entry is the hero's power / 100, at most 3"},
        {"walk_boss_skin_name", 2, 16, "indexed by the boss's use_skin; several bosses"},
    };
    for (const Case& c : cases) {
        auto it = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.first == c.list; });
        // Stops the test here, since the next line reads through the iterator.
        ASSERT_NE(it, lists.end()) << kTableFile << ": missing " << c.list;
        const std::size_t size = it->second.size();
        EXPECT_TRUE(size >= c.least && size <= c.most)
            << kTableFile << ": " << c.list << " has " << size << " entries (" << c.why << ")";
    }
}

// The rig a list names things of, as content/figures/animation_lists.json says.
struct ListPlace {
    std::string rig;
    bool skins = false;
};

std::map<std::string, ListPlace> list_places() {
    std::map<std::string, ListPlace> places;
    const Json lists = read_json(kListsFile);
    for (const auto& [list, where] : lists.items()) {
        // value() throws on anything but an object, hence the check. A missing key gives an empty
        // text, which the test below then rejects.
        const std::string rig = where.is_object() ? where.value("rig", "") : "";
        const std::string kind = where.is_object() ? where.value("names", "") : "";
        // Only entries with an existing rig and a known kind get through, which lets the callers
        // use the rig of a place without looking for null.
        if (rig_named(rig) == nullptr || (kind != "animations" && kind != "skins")) {
            ADD_FAILURE() << kListsFile << ": " << list << ": expected {\"rig\": an existing rig, \"names\": "
                          << "\"animations\" or \"skins\"}, found " << where.dump();
            continue;
        }
        places[list] = {rig, kind == "skins"};
    }
    return places;
}

TEST(ContentFigures, EveryTableNameExistsInItsRigWithAFittingDuration) {
    const TableLists table = table_lists();
    // A copy that can change: each list of the table takes its place out, so what is left at the
    // end belongs to no list.
    auto places = list_places();
    for (const auto& [list, names] : table) {
        auto place = places.find(list);
        if (place == places.end()) {
            ADD_FAILURE() << kListsFile << ": no rig for " << list;
            continue;
        }
        // list_places() keeps only rigs that exist, so this lookup does not return null.
        const engine::Rig& rig = *rig_named(place->second.rig);
        const DurationRule& rule = rule_for(list);
        for (const std::string& name : names) {
            const std::string where_named = std::string(kTableFile) + ": " + list + ": \"" + name +
                                            "\" (rig figures/" + place->second.rig + ".json)";
            // Skins have no duration, so being in the rig is all that is asked of them.
            if (place->second.skins) {
                EXPECT_NE(rig.find_skin(name), nullptr) << where_named << " has no such skin";
                continue;
            }
            const engine::RigAnimation* animation = rig.find_animation(name);
            if (animation == nullptr) {
                ADD_FAILURE() << where_named << " has no such animation";
                continue;
            }
            EXPECT_TRUE(animation->duration >= rule.shortest && animation->duration <= rule.longest)
                << where_named << " lasts " << animation->duration << " s; expected " << rule.shortest
                << " to " << rule.longest << " s";
        }
        // Erased after the loop over the names, which still reads the place, its rig and its kind.
        places.erase(place);
    }
    // What remains was never matched, for example a list that was renamed in the table but not in
    // this file.
    for (const auto& [list, place] : places)
        ADD_FAILURE() << kListsFile << ": " << list << " is not a list of " << kTableFile;
}

TEST(ContentFigures, NoNameIsInTwoListsOfTheSameRig) {
    // The hero routes its soldiers by the first list that holds a name, so a
    // name in two lists of one figure would be routed by the wrong one.
    const auto places = list_places();
    // The rig is part of the key, so two figures may use the same name. Skins and animations of
    // one rig share the key.
    std::map<std::pair<std::string, std::string>, std::string> owner;  // (rig, name) -> list
    for (const auto& [list, names] : table_lists()) {
        auto place = places.find(list);
        if (place == places.end()) continue;
        for (const std::string& name : names) {
            // emplace() keeps an entry that is already there, so the message can name the first
            // list that holds the name. A name written twice in one list fails here too.
            auto [it, fresh] = owner.emplace(std::make_pair(place->second.rig, name), list);
            EXPECT_TRUE(fresh) << kTableFile << ": \"" << name << "\" is in both " << it->second << " and "
                               << list;
        }
    }
}

TEST(ContentFigures, TheHerosAttacksShareOneDuration) {
    // The boss-fight meter runs for a whole number of attack loops of one length.
    const engine::Rig* hero = rig_named("hero");
    ASSERT_NE(hero, nullptr);
    // The lengths are compared exactly, with no tolerance: 0.8 and 0.8001 count as two.
    std::set<float> durations;
    for (const auto& [list, names] : table_lists()) {
        if (list != "player_attack_animation_name") continue;
        for (const std::string& name : names) {
            // A name the rig lacks is passed over, since another test reports it. If none is found
            // the set stays empty, and the check for exactly one length fails as well.
            if (const auto* a = hero->find_animation(name)) durations.insert(a->duration);
        }
    }
    EXPECT_EQ(durations.size(), 1u) << kTableFile << ": player_attack_animation_name names differ in length";
}

TEST(ContentFigures, EveryCatalogueSkinIsAHeroSkin) {
    const engine::Rig* hero = rig_named("hero");
    ASSERT_NE(hero, nullptr);
    try {
        const Quillon::SkinData catalogue = Quillon::load_skin_data(engine::Resources(kContent));
        for (std::size_t i = 0; i < catalogue.skin->size(); ++i) {
            // An entry without a name is looked up as an empty text, and the index in the message
            // tells which entry it was.
            const std::string name = (*catalogue.skin)[i].skin_name.value_or("");
            EXPECT_NE(hero->find_skin(name), nullptr) << Quillon::kSkinTablePath << ": skin[" << i << "] \""
                                                      << name << "\" is not a skin of figures/hero.json";
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

TEST(ContentFigures, NamesTheGamePlaysByTextExist) {
    struct Case {
        const char* rig;
        const char* animation;
    };
    // find_animation() is asked for these exact texts, so a rename in the rig has to be made here
    // as well.
    const Case cases[] = {
        {"banner_success", "slxh"}, {"banner_failed", "shibai xunhuan"},
        {"title", "主界面"},        {"title", "主界面循环"},
        {"hero", "胜利"},           {"hero", "跳舞1"},
        {"hero", "跳舞2"},
    };
    for (const Case& c : cases) {
        const engine::Rig* rig = rig_named(c.rig);
        // A missing rig ends the test, as the next check reads through the pointer; a missing
        // animation only fails its own row.
        ASSERT_NE(rig, nullptr) << "figures/" << c.rig << ".json is missing";
        EXPECT_NE(rig->find_animation(c.animation), nullptr)
            << "figures/" << c.rig << ".json: no animation \"" << c.animation << "\"";
    }
}

TEST(ContentFigures, EverySpriteIsListedInTheFigureDocs) {
    // The pictures are drawn from that list, so a sprite missing there would never be drawn.
    const auto docs_path = kContent.parent_path() / "docs" / "figures.md";
    const std::string docs = read_file(docs_path);
    // An unreadable file would otherwise show up as one failure for every sprite of every rig.
    ASSERT_FALSE(docs.empty()) << docs_path;
    for (const auto& [name, result] : rigs()) {
        // Gathers the sprites of the parts and those the skins put on them. Being a set, it
        // reports a sprite used many times once per rig.
        std::set<std::string> sprites;
        for (const auto& part : result.rig.parts) sprites.insert(part.sprite);
        for (const auto& skin : result.rig.skins) {
            for (const auto& [part, sprite] : skin.sprites) sprites.insert(sprite);
        }
        for (const std::string& sprite : sprites) {
            if (sprite.empty()) continue;
            // Searched together with its backticks, so a longer name that merely contains this one
            // does not count as listing it.
            EXPECT_NE(docs.find("`" + sprite + "`"), std::string::npos)
                << "figures/" << name << ".json uses sprite \"" << sprite
                << "\", not listed in docs/figures.md";
        }
    }
}

}  // namespace
