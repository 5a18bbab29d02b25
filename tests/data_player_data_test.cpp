// The saved player record: first launch, loading, every operation saving,
// the shared skin list, broken stored records and the layout conversion.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/json/record.h"
#include "engine/prefs/preference_store.h"
#include "engine/world/world.h"
#include "game/content/static_entry_points.h"
#include "game/data/holder.h"
#include "game/data/player_data.h"
#include "support/data_fresh_statics.h"
#include "support/data_holder.h"
#include "support/frames.h"

namespace {

using Quillon::PlayerData;

// One launch of the app: a world whose store starts with `stored` (if any)
// under "PlayerData", and a started holder on small tables.
struct Launch {
    // The holder below is a plain pointer to an object set up in this world, so it may be used
    // only while the world is alive. Tests that need a second launch end the first one's scope and
    // carry over nothing but the stored text.
    std::unique_ptr<engine::World> world;
    Quillon::Holder* holder = nullptr;

    // An absent argument leaves the key out of the store altogether, while an empty string is
    // stored as a present but empty value. The first-launch test goes through both and expects the
    // same result.
    explicit Launch(std::optional<std::string> stored = std::nullopt, int default_levels = 3,
                    int line_levels = 2) {
        // The store has to be filled before it is moved into the options: after the move this
        // pointer is empty, and the holder must already find the text when it starts.
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        if (stored) store->set_string("PlayerData", *stored);
        engine::WorldOptions options;
        options.preferences = std::move(store);
        world = std::make_unique<engine::World>(std::move(options));
        holder = &test_support::add_holder(*world, default_levels, line_levels);
        // The tests read the record straight after construction, so loading has to happen within
        // this one frame. Whatever they want to observe during loading, such as the log, must be
        // attached earlier, which this helper leaves no room for.
        world->run_frame(test_support::kFrame);
    }
    // Returns a mutable reference even from a const Launch, because the constness covers the
    // pointer and not the holder behind it. Tests use it to change the live record in place.
    PlayerData& data() const { return holder->player_data; }
    // Reads the preferences and not the live record, so a match with it shows that a save really
    // took place.
    std::optional<std::string> stored(const std::string& key = "PlayerData") const {
        return world->preferences().get_string(key);
    }
    // The stored record read back into a fresh record.
    PlayerData stored_record() const {
        // Starting from a newly built record keeps the live one out of the comparison: a member
        // missing from the text shows its construction value. A function that returns a value
        // cannot use the fatal ASSERT macros, so a missing text is reported, then skipped, and the
        // default record is returned.
        PlayerData record;
        const auto text = stored();
        EXPECT_TRUE(text.has_value());
        if (text) {
            EXPECT_TRUE(record.read_json_text(*text).ok()) << *text;
        }
        return record;
    }
};

using PlayerDataTest = test_support::FreshGameStatics;

// The stored text of a first launch on three default levels, two line levels
// and the two-skin catalogue: the members in field order, compact.
const char* const kFirstRunText =
    R"({"player_skin":0,"coin":0,"gamstone":0,"remove_ads":false,"chapter_level":0,)"
    R"("default_chapter_level":0,"line_chapter_level":0,"skinMessage":[)"
    R"({"skin_name":"knight","skin_use_frame":null,"skin_unlock":true,"skin_unlock_type":"coin","skin_unlock_need":0},)"
    R"({"skin_name":"ninja","skin_use_frame":null,"skin_unlock":false,"skin_unlock_type":"video","skin_unlock_need":0}],)"
    R"("use_skin":0,"chapter_msg":[],)"
    R"("default_chapter_msg":[{"passed":false,"locked":false},{"passed":false,"locked":true},{"passed":false,"locked":true}],)"
    R"("line_chapter_msg":[{"passed":false,"locked":false},{"passed":false,"locked":true}],)"
    R"("music_state":true,"sound_state":true,"tips_count":0,"chapter_type":0,"video_skin_step":0,"version":2,)"
    R"("guide_line_mode":false})";

// An empty stored value counts as a first launch and not as a broken record, so both passes must
// end with the same saved text.
TEST_F(PlayerDataTest, FirstLaunchSetsAndSavesTheFirstRunValues) {
    for (const std::optional<std::string>& stored :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        SCOPED_TRACE(stored ? "empty stored value" : "no key");
        // Several launches run inside one test, so the statics are reset by hand before each. At
        // this point the previous pass's launch has already been destroyed.
        Quillon::reset_static_entry_points();
        Launch launch(stored);
        const PlayerData& data = launch.data();
        EXPECT_EQ(data.coin, 0);
        EXPECT_EQ(data.version, 2);
        EXPECT_TRUE(data.music_state);
        EXPECT_TRUE(data.sound_state);
        ASSERT_EQ(data.default_chapter_msg.size(), 3u);
        ASSERT_EQ(data.line_chapter_msg.size(), 2u);
        // Comparing the complete text pins the member order, the compact form and the first-run
        // values together. Adding, removing or moving a saved member means updating kFirstRunText.
        EXPECT_EQ(launch.stored(), kFirstRunText);
    }
}

// The stored text holds no version. Since a first launch would set 2, the 0 expected below also
// shows that loading did not go through the first-run values.
TEST_F(PlayerDataTest, StoredMembersOverwriteAndMissingOnesKeepConstructionValues) {
    // A sound record (lists as long as the tables, the worn skin owned) that
    // leaves some members out and has one this build does not know.
    const std::string stored =
        R"({"coin":7,"chapter_type":1,"no_such_member":[1,2],"use_skin":1,)"
        R"("skinMessage":[{"skin_name":"knight","skin_unlock":true},{"skin_name":"ninja","skin_unlock":true}],)"
        R"("default_chapter_msg":[{"passed":true,"locked":false},{"passed":false,"locked":false},{}],)"
        R"("line_chapter_msg":[{"passed":false,"locked":false},{}]})";
    Launch launch(stored);
    const PlayerData& data = launch.data();
    EXPECT_EQ(data.coin, 7);
    EXPECT_EQ(data.chapter_type, 1);
    EXPECT_EQ(data.use_skin, 1);
    EXPECT_FALSE(data.guide_line_mode);
    EXPECT_TRUE(data.music_state);
    EXPECT_EQ(data.version, 0);
    // The third stored entry is an empty object, yet it counts towards the length. With three
    // entries the list fits the table, so no repair steps in and the entry's locked stays true
    // from construction.
    ASSERT_EQ(data.default_chapter_msg.size(), 3u);
    EXPECT_TRUE(data.default_chapter_msg[2].locked)
        << "a missing member of an entry keeps its construction value";
    // Loading a sound stored record does not rewrite it.
    EXPECT_EQ(launch.stored(), stored);
}

// Each case changes the live record through one operation and then judges a record read back from
// the store. An operation that changes memory but forgets to save therefore fails here, even
// though the live value is right.
TEST_F(PlayerDataTest, EveryOperationSavesItsChange) {
    struct Case {
        const char* what;
        std::function<void(PlayerData&)> change;
        std::function<bool(const PlayerData&)> saved;
    };
    // The tip count may go below zero in play and is saved as -1; only loading brings a negative
    // count back to 0. The last case covers a field written directly, which reaches the store only
    // through an explicit save.
    const Case cases[] = {
        {"get_coin", [](PlayerData& d) { EXPECT_EQ(d.get_coin(30), 30); },
         [](auto& d) { return d.coin == 30; }},
        {"unlock_skin", [](PlayerData& d) { d.unlock_skin(1); },
         [](auto& d) { return (*d.skinMessage)[1].skin_unlock; }},
        {"use_skin_now", [](PlayerData& d) { d.use_skin_now(1); }, [](auto& d) { return d.use_skin == 1; }},
        {"add_tips", [](PlayerData& d) { d.add_tips(); }, [](auto& d) { return d.tips_count == 1; }},
        {"sub_tips below zero", [](PlayerData& d) { d.sub_tips(); },
         [](auto& d) { return d.tips_count == -1; }},
        {"on_sound_state", [](PlayerData& d) { EXPECT_FALSE(d.on_sound_state()); },
         [](auto& d) { return !d.sound_state; }},
        {"direct change and save", [](PlayerData& d) { d.remove_ads = true, d.save(); },
         [](auto& d) { return d.remove_ads; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh start, a change from one case, such as the unlocked skin in the shared
        // catalogue, could make a later case pass or fail for the wrong reason.
        Quillon::reset_static_entry_points();
        Launch launch;
        c.change(launch.data());
        EXPECT_TRUE(c.saved(launch.stored_record()));
    }
}

// The cases sit around the boundary: 4 coins do not pay a price of 5 and stay 4, exactly 5 pay it
// and leave 0, and 9 leave 4. A price of 0 succeeds even with no coins.
TEST_F(PlayerDataTest, HaveCoinTakesCoinsOnlyWhenThereAreEnough) {
    struct Case {
        int coins;
        int price;
        bool taken;
        int left;
    };
    for (const Case c :
         {Case{4, 5, false, 4}, Case{5, 5, true, 0}, Case{9, 5, true, 4}, Case{0, 0, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, price " + std::to_string(c.price));
        Quillon::reset_static_entry_points();
        Launch launch;
        launch.data().coin = c.coins;
        // The starting coins are saved before the purchase so that the stored value is known in
        // the refused case too. Otherwise the store would still hold the first launch's 0 and not
        // the 4 expected there, unless the refusal itself saved.
        launch.data().save();
        // The purchase has to run before the two checks that follow, which look at the remaining
        // coins first in memory and then in the store.
        EXPECT_EQ(launch.data().have_coin(c.price), c.taken);
        EXPECT_EQ(launch.data().coin, c.left);
        EXPECT_EQ(launch.stored_record().coin, c.left);
    }
}

// The return value is the new state, not the old one: a first launch starts with music on, so the
// first call gives false and the second true. Checking the store after each call shows that both
// directions are saved.
TEST_F(PlayerDataTest, MusicSwitchFlipsAndSavesEachTime) {
    Launch launch;
    EXPECT_FALSE(launch.data().on_music_state());
    EXPECT_FALSE(launch.stored_record().music_state);
    EXPECT_TRUE(launch.data().on_music_state());
    EXPECT_TRUE(launch.stored_record().music_state);
}

// On a first launch the record and the catalogue hold the same list, so unlocking through one
// shows in the other. A record loaded from text gets a list of its own, and the catalogue keeps
// its initial state.
TEST_F(PlayerDataTest, SkinListIsTheCataloguesUntilTheNextLaunch) {
    std::string saved;
    {
        // The inner scope destroys the first world before the next launch begins, as closing the
        // app would. The unlocked skin can reach the second launch only through the saved text.
        Launch first;
        // This compares the two pointers and not the lists behind them, so equal contents in
        // separate lists would not pass.
        EXPECT_EQ(first.data().skinMessage, first.holder->skin_data.skin);
        first.data().unlock_skin(1);
        EXPECT_TRUE((*Quillon::Holder::instance->skin_data.skin)[1].skin_unlock);
        saved = *first.stored();
    }
    // The saved text has the ninja unlocked. The record must therefore show it as owned while this
    // launch's catalogue still has it locked, which is possible only with separate lists.
    Launch next(saved);
    EXPECT_NE(next.data().skinMessage, next.holder->skin_data.skin);
    EXPECT_TRUE((*next.data().skinMessage)[1].skin_unlock);
    EXPECT_FALSE((*next.holder->skin_data.skin)[1].skin_unlock);
    // Knight is already unlocked in both lists, so unlocking it proves nothing about sharing. The
    // changed name does: it would show up in the catalogue if the two still shared their entries.
    next.data().unlock_skin(0);
    next.data().skinMessage->at(0).skin_name = "changed";
    EXPECT_EQ((*next.holder->skin_data.skin)[0].skin_name, "knight");
}

// The catalogue has two skins, so 0 and 1 are the valid indexes and 2 is the first one past the
// end. A negative index has to be refused as well and must not reach an element.
TEST_F(PlayerDataTest, SkinIndexOutsideTheListThrows) {
    Launch launch;
    for (const int index : {-1, 2, 100})
        EXPECT_THROW(launch.data().unlock_skin(index), std::out_of_range) << index;
}

// A stored record that does not load must not stop the game: it is kept
// aside, the player starts afresh, and the fresh record is saved.
TEST_F(PlayerDataTest, BrokenStoredRecordIsKeptAsideAndReplaced) {
    // The texts fail in different ways: no JSON or cut short, a string or a fraction for a whole
    // number, 3000000000 above the 32-bit maximum of 2147483647, a number for a boolean inside a
    // list entry, an object for a list, and valid JSON whose top level is no object.
    const char* const broken[] = {
        "not json at all",
        R"({"coin":12,"remove_ads":tr)",
        R"({"coin":"many"})",
        R"({"coin":3000000000})",
        R"({"coin":1.5})",
        R"({"default_chapter_msg":[{"passed":1}]})",
        R"({"skinMessage":{"skin_name":"knight"}})",
        "[1,2,3]",
        "null",
        "\"PlayerData\"",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        Quillon::reset_static_entry_points();
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        store->set_string("PlayerData", text);
        engine::WorldOptions options;
        options.preferences = std::move(store);
        engine::World world(std::move(options));
        // The capture has to be in place before the frame runs, because the message is logged
        // while the record loads. Launch runs its frame in the constructor, so the world is built
        // by hand here.
        engine::LogCapture log(world.log());
        // The default table sizes have to stay at three default and two line levels, since the
        // saved text is compared with kFirstRunText below.
        auto& holder = test_support::add_holder(world);
        world.run_frame(test_support::kFrame);

        EXPECT_EQ(holder.player_data.version, 2);
        // One of the texts holds a coin of 12 before it breaks off. The 0 here shows that nothing
        // read before the failure is carried into the fresh record.
        EXPECT_EQ(holder.player_data.coin, 0);
        EXPECT_EQ(world.preferences().get_string("PlayerData.broken"), text);
        EXPECT_EQ(world.preferences().get_string("PlayerData"), kFirstRunText);
        EXPECT_TRUE(log.contains("PlayerData.broken"));
    }
}

// A second broken record on a later launch is kept beside the first.
TEST_F(PlayerDataTest, EveryBrokenRecordKeepsAKeyOfItsOwn) {
    // The first key is already taken, so the new broken text must go to a numbered one, starting
    // at 2. Reusing the taken key would lose the earlier player's progress that was kept there.
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    store->set_string("PlayerData.broken", "the first broken record");
    store->set_string("PlayerData", "the second broken record");
    engine::WorldOptions options;
    options.preferences = std::move(store);
    engine::World world(std::move(options));
    test_support::add_holder(world);
    world.run_frame(test_support::kFrame);
    EXPECT_EQ(world.preferences().get_string("PlayerData.broken"), "the first broken record");
    EXPECT_EQ(world.preferences().get_string("PlayerData.broken.2"), "the second broken record");
}

// Right kinds, impossible values: the record is brought to the nearest
// playable state, the text as it was is kept aside and the repair logged.
TEST_F(PlayerDataTest, ImpossibleValuesAreRepairedAndTheOriginalKept) {
    // Knight is owned and ninja is not, which makes 0 the only valid worn skin. These shared parts
    // fit the tables, so a case that uses both breaks only the values it names.
    const std::string skins =
        R"("skinMessage":[{"skin_name":"knight","skin_unlock":true},{"skin_name":"ninja","skin_unlock":false}])";
    // Of the three default levels the first is passed, the second open and the third locked by its
    // construction value. The furthest open index is therefore 1, which is where a counter of 99
    // has to land.
    const std::string lists = R"("default_chapter_msg":[{"passed":true,"locked":false},{"locked":false},{}],)"
                              R"("line_chapter_msg":[{"locked":false},{}])";
    struct Case {
        const char* what;
        std::string record;
        std::function<void(const PlayerData&)> check;
        const char* logged;
    };
    // Values go to the nearest one that can be played: a counter of -5 becomes 0, a video-skin
    // step of 1000 becomes 90 and one of 15 drops to 10. A worn skin falls back to 0 both when its
    // index does not exist and when the skin exists but is not owned.
    const std::vector<Case> cases = {
        {"a level counter past the last level", "{\"default_chapter_level\":99," + skins + "," + lists + "}",
         [](const PlayerData& d) { EXPECT_EQ(d.default_chapter_level, 1) << "the furthest open level"; },
         "default_chapter_level: 99 is no level; set to 1"},
        {"a negative level counter", "{\"line_chapter_level\":-5," + skins + "," + lists + "}",
         [](const PlayerData& d) { EXPECT_EQ(d.line_chapter_level, 0); }, "line_chapter_level: -5"},
        {"an empty progress list",
         "{" + skins + R"(,"default_chapter_msg":[],"line_chapter_msg":[{"locked":false},{}]})",
         [](const PlayerData& d) {
             // A fatal assertion inside a lambda leaves only the lambda. It protects the indexing
             // below, while the loop goes on to check the log and the kept original.
             ASSERT_EQ(d.default_chapter_msg.size(), 3u);
             EXPECT_FALSE(d.default_chapter_msg[0].locked);
             EXPECT_TRUE(d.default_chapter_msg[1].locked);
         },
         "default_chapter_msg: 0 levels grown to the 3"},
        {"an older build's shorter list, its last level passed",
         "{" + skins +
             R"(,"default_chapter_level":1,"default_chapter_msg":[{"passed":true,"locked":false},)"
             R"({"passed":true,"locked":false}],"line_chapter_msg":[{"locked":false},{}]})",
         [](const PlayerData& d) {
             // Two stored levels meet a table of three. Since the last old level was passed, the
             // added one opens and the counter moves from 1 to 2; otherwise a player who had won
             // everything would have no level to go on to.
             ASSERT_EQ(d.default_chapter_msg.size(), 3u);
             EXPECT_TRUE(d.default_chapter_msg[1].passed) << "progress kept";
             EXPECT_FALSE(d.default_chapter_msg[2].locked) << "the next level opens";
             EXPECT_EQ(d.default_chapter_level, 2) << "and the menu starts it";
         },
         "grown to the 3 of the mission table, the new ones locked but the first"},
        {"an older build's shorter list, its last level not passed",
         "{" + skins +
             R"(,"default_chapter_msg":[{"passed":true,"locked":false},{"locked":false}],)"
             R"("line_chapter_msg":[{"locked":false},{}]})",
         [](const PlayerData& d) {
             // The same growth from two levels to three, but the second is open and not yet
             // passed, so the added third level must stay locked.
             ASSERT_EQ(d.default_chapter_msg.size(), 3u);
             EXPECT_TRUE(d.default_chapter_msg[2].locked);
         },
         "the new ones locked"},
        {"negative coins and tips", "{\"coin\":-50,\"tips_count\":-3," + skins + "," + lists + "}",
         [](const PlayerData& d) {
             EXPECT_EQ(d.coin, 0);
             EXPECT_EQ(d.tips_count, 0);
         },
         "coin: -50 set to 0"},
        {"a video-skin step past full", "{\"video_skin_step\":1000," + skins + "," + lists + "}",
         [](const PlayerData& d) { EXPECT_EQ(d.video_skin_step, 90); }, "video_skin_step: 1000 set to 90"},
        {"a video-skin step off its scale", "{\"video_skin_step\":15," + skins + "," + lists + "}",
         [](const PlayerData& d) { EXPECT_EQ(d.video_skin_step, 10); }, "video_skin_step: 15 set to 10"},
        {"a worn skin that is not there", "{\"use_skin\":7," + skins + "," + lists + "}",
         [](const PlayerData& d) { EXPECT_EQ(d.use_skin, 0); }, "use_skin: 7 is no skin the player owns"},
        {"a worn skin not owned", "{\"use_skin\":1," + skins + "," + lists + "}",
         [](const PlayerData& d) { EXPECT_EQ(d.use_skin, 0); }, "use_skin: 1 is no skin the player owns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quillon::reset_static_entry_points();
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        store->set_string("PlayerData", c.record);
        engine::WorldOptions options;
        options.preferences = std::move(store);
        engine::World world(std::move(options));
        // Repairs are logged during the first frame, so the capture is attached before the holder
        // is added and the frame runs.
        engine::LogCapture log(world.log());
        auto& holder = test_support::add_holder(world, 3, 2);
        world.run_frame(test_support::kFrame);
        c.check(holder.player_data);
        EXPECT_TRUE(log.contains(c.logged)) << "the repair is logged";
        // The original is compared as the exact text that was stored and not as a record read from
        // it, so nothing the repair changed or dropped is lost.
        EXPECT_EQ(world.preferences().get_string("PlayerData.before-repair"), c.record);
        PlayerData saved;
        ASSERT_TRUE(saved.read_json_text(*world.preferences().get_string("PlayerData")).ok());
        // Comparing both records as text covers all saved members at once, including those the
        // case did not touch.
        EXPECT_EQ(saved.to_json_text(), holder.player_data.to_json_text()) << "the repair is saved";
    }
}

// These tests load into a record directly, with no holder and no frame, so nothing is in the store
// until the record itself saves.
class LoadFromJson : public PlayerDataTest {
  protected:
    // The record must be bound to a world before it can save; an unbound one throws. The base
    // set-up runs first so that the binding starts from fresh statics.
    void SetUp() override {
        PlayerDataTest::SetUp();
        record.use_world(world);
    }
    // Members are destroyed in reverse order, so declaring the world first keeps it alive for as
    // long as the record that is bound to it.
    engine::World world;
    PlayerData record;
};

TEST_F(LoadFromJson, OverwritesThePresentMembersAndSaves) {
    // This value is set in memory only and is missing from the input. It must survive the load and
    // then appear in the saved text, which holds the complete record and not just the loaded part.
    record.tips_count = 3;
    record.load_from_json(R"({"coin":5})");
    EXPECT_EQ(record.coin, 5);
    EXPECT_EQ(record.tips_count, 3);
    EXPECT_EQ(world.preferences().get_string("PlayerData"), record.to_json_text());
}

// The source can be one member by name or a path walked from the outside in. The log line carries
// the last name on the way, so the path a, b is logged under b.
TEST_F(LoadFromJson, TakesAMemberOrAPathOfMembers) {
    engine::LogCapture log(world.log());
    record.load_from_json(R"({"player":{"coin":8},"other":1})", "player");
    EXPECT_EQ(record.coin, 8);
    EXPECT_TRUE(log.contains(R"(player==={"coin":8})"));

    record.load_from_json(R"({"a":{"b":{"tips_count":2}}})", std::vector<std::string>{"a", "b"});
    EXPECT_EQ(record.tips_count, 2);
    // The coin comes from the load before. Each load overwrites only what its own text contains,
    // so successive loads add up in the same record.
    EXPECT_EQ(record.coin, 8);
    EXPECT_TRUE(log.contains(R"(b==={"tips_count":2})"));
    EXPECT_EQ(world.preferences().get_string("PlayerData"), record.to_json_text());
}

// Two kinds of failure are kept apart: a name that cannot be found throws out_of_range, while text
// that is no JSON or holds the wrong kind of value throws RecordError.
TEST_F(LoadFromJson, FailuresPropagateAndChangeNothing) {
    record.coin = 4;
    EXPECT_THROW(record.load_from_json(R"({"a":{"coin":1}})", "missing"), std::out_of_range);
    EXPECT_THROW(record.load_from_json(R"({"a":{"coin":1}})", std::vector<std::string>{"a", "missing"}),
                 std::out_of_range);
    // Here the first step finds a plain number, which has no members to step into. This counts as
    // a missing name and not as a broken record.
    EXPECT_THROW(record.load_from_json(R"({"a":5})", std::vector<std::string>{"a", "b"}), std::out_of_range);
    EXPECT_THROW(record.load_from_json(R"({"coin":"x"})"), engine::json::RecordError);
    EXPECT_THROW(record.load_from_json("{", "a"), engine::json::RecordError);
    EXPECT_EQ(record.coin, 4);
    // Nothing has been saved in this test before, so the key must still be absent. A save ahead of
    // the failure, even of unchanged values, would show up here.
    EXPECT_FALSE(world.preferences().has_key("PlayerData"));
}

TEST_F(LoadFromJson, AnUnboundRecordCannotSave) {
    PlayerData unbound;
    EXPECT_THROW(unbound.save(), std::logic_error);
}

// For the player record only one operation is checked, since its first-time set-up and its
// conversion are implemented and tested elsewhere. BaseHelper differs from the two tables: its two
// init calls are allowed and do nothing that throws.
TEST_F(PlayerDataTest, UnofferedOperationsThrowNotImplemented) {
    Quillon::PlayerData player;
    Quillon::MissionData missions;
    Quillon::SkinData skins;
    Quillon::BaseHelper names;
    EXPECT_THROW(player.init_with_fire_base(), Quillon::not_implemented_error);
    // The casts give the list one common element type, which the two unrelated pointer types could
    // not provide, and they send the calls through the base class.
    for (Quillon::DataModel* table :
         {static_cast<Quillon::DataModel*>(&missions), static_cast<Quillon::DataModel*>(&skins)}) {
        EXPECT_THROW(table->init_with_first_time(), Quillon::not_implemented_error);
        EXPECT_THROW(table->init_with_fire_base(), Quillon::not_implemented_error);
        EXPECT_THROW(table->check_date_matching_degree(), Quillon::not_implemented_error);
    }
    EXPECT_NO_THROW(names.init_with_first_time());
    EXPECT_NO_THROW(names.init_with_fire_base());
    EXPECT_THROW(names.check_date_matching_degree(), Quillon::not_implemented_error);
}

// A version-0 record kept one progress list; its line-mode levels sat at
// positions 9, 10, 11, 20, 21, 29 and 34.
TEST_F(PlayerDataTest, ConversionSplitsTheOldListByMode) {
    // The stored text has no version, so the record loads as version 0. The 29 default and 7 line
    // levels add up to the 36 old entries, so each old entry has a place to go.
    Launch launch(R"({"coin":3})", /*default_levels=*/29, /*line_levels=*/7);
    PlayerData& data = launch.data();
    ASSERT_EQ(data.version, 0);
    // Old levels 0..12 unlocked and 0..11 passed: default 0-8 and 12, line 9-11.
    data.chapter_msg.assign(36, Quillon::chapter_msg{});
    for (int i = 0; i <= 12; ++i)
        data.chapter_msg[static_cast<std::size_t>(i)] = {.passed = i < 12, .locked = false};
    data.check_date_matching_degree();

    ASSERT_EQ(data.default_chapter_msg.size(), 29u);
    ASSERT_EQ(data.line_chapter_msg.size(), 7u);
    // Old levels 0 to 8 stay in place. Old level 12 follows as default level 9, because three line
    // levels were taken out before it, and it is open but not passed.
    for (std::size_t i = 0; i < 29; ++i) {
        EXPECT_EQ(data.default_chapter_msg[i].locked, i > 9) << "default " << i;
        EXPECT_EQ(data.default_chapter_msg[i].passed, i < 9) << "default " << i;
    }
    // Old positions 9, 10 and 11 become line levels 0 to 2, all passed. Positions 20, 21, 29 and
    // 34 become 3 to 6 and keep their lock.
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(data.line_chapter_msg[i].locked, i > 2) << "line " << i;
        EXPECT_EQ(data.line_chapter_msg[i].passed, i <= 2) << "line " << i;
    }
    // Each counter ends on the last open level of its own list: 9 for the default mode and 2 for
    // the line mode.
    EXPECT_EQ(data.default_chapter_level, 9);
    EXPECT_EQ(data.line_chapter_level, 2);
    EXPECT_EQ(data.version, 2);
    // The old list is read but not emptied, so it is also part of the text that gets saved.
    EXPECT_EQ(data.chapter_msg.size(), 36u);
    EXPECT_EQ(launch.stored(), data.to_json_text());
}

TEST_F(PlayerDataTest, ConversionKeepsTheFirstLevelsOpenAndDropsWhatHasNoLevel) {
    Launch launch(R"({"coin":3})", /*default_levels=*/2, /*line_levels=*/1);
    // The capture starts after the launch, so messages logged while the record was loading cannot
    // satisfy the check below.
    engine::LogCapture log(launch.world->log());
    PlayerData& data = launch.data();
    // Twelve old entries meet three levels. Seven of the nine default entries and two of the three
    // line entries have no level, which makes 9 in total.
    data.chapter_msg.assign(12, Quillon::chapter_msg{});  // all locked, 9 default and 3 line entries
    data.check_date_matching_degree();
    EXPECT_TRUE(log.contains("9 old progress entries"));
    // The old entries were all locked, but the first level of each mode has to end up open, or the
    // player could not start anywhere.
    EXPECT_EQ(data.default_chapter_msg,
              (Quillon::ChapterList{{.passed = false, .locked = false}, {.passed = false, .locked = true}}));
    EXPECT_EQ(data.line_chapter_msg, (Quillon::ChapterList{{.passed = false, .locked = false}}));
    EXPECT_EQ(data.default_chapter_level, 0);
    EXPECT_EQ(data.line_chapter_level, 0);
}

// A first launch is already at version 2. The five passed entries in the old list would visibly
// change the progress lists if the conversion ran anyway, so an unchanged text shows that it did
// not.
TEST_F(PlayerDataTest, ConversionLeavesOtherVersionsAlone) {
    Launch launch;
    PlayerData& data = launch.data();
    data.chapter_msg.assign(5, Quillon::chapter_msg{.passed = true, .locked = false});
    const auto before = data.to_json_text();
    data.check_date_matching_degree();
    EXPECT_EQ(data.to_json_text(), before);
}

}  // namespace
