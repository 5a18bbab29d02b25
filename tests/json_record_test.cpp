/*
 * Checks how plain structs are written to JSON text and filled from it. Each struct hands its
 * member names and references to a visitor in visit_fields, and that one listing serves both
 * directions. Progress nests the smaller structs and covers numbers, text, optional values, lists,
 * a shared list and an enum. The tests go from the exact text written, through round trips and
 * partial loads, to refused input, which must leave the target unchanged. Records are compared by
 * their written text, as the structs define no equality.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/record.h"

namespace {

namespace json = engine::json;

// The defaults differ on purpose-built lines: passed is false and locked is true. A list element
// built from defaults can therefore be told from a merged or zeroed one in the tests below.
struct LevelRecord {
    bool passed = false;
    bool locked = true;
    template <class V>
    void visit_fields(V& v) {
        v("passed", passed);
        v("locked", locked);
    }
};

// Filled by position in the tests, so {"knight", true, 0} depends on the order of these members.
// The order in visit_fields decides the order in the text, so the two should be changed together.
struct Skin {
    std::optional<std::string> skin_name;
    bool skin_unlock = false;
    int skin_unlock_need = 0;
    template <class V>
    void visit_fields(V& v) {
        v("skin_name", skin_name);
        v("skin_unlock", skin_unlock);
        v("skin_unlock_need", skin_unlock_need);
    }
};

// Written and read as its number, not its name: line becomes 1, and the text "line" is refused.
enum class Mode { occupy = 0, line = 1 };

// Declared in an order that is neither alphabetical nor by kind, so the
// output order can only come from the listing.
struct Progress {
    int coin = 0;
    bool remove_ads = false;
    float speed = 1.5f;
    std::string title = "hero";
    // An unset value is written as null, and null read back clears it. An empty string is a value
    // of its own.
    std::optional<std::string> nick;
    LevelRecord current;
    std::vector<LevelRecord> levels;
    std::vector<int> scores;
    std::vector<std::string> names;
    // A null pointer is written as an empty list, as the first check below shows, so the text does
    // not tell "no list" from "a list of none".
    std::shared_ptr<std::vector<Skin>> skins;
    Mode mode = Mode::occupy;
    template <class V>
    void visit_fields(V& v) {
        v("coin", coin);
        v("remove_ads", remove_ads);
        v("speed", speed);
        v("title", title);
        v("nick", nick);
        v("current", current);
        v("levels", levels);
        v("scores", scores);
        v("names", names);
        v("skins", skins);
        v("mode", mode);
    }
};

TEST(JsonRecord, WritesCompactMembersInDeclarationOrder) {
    EXPECT_EQ(
        json::write_text(Progress{}),
        R"({"coin":0,"remove_ads":false,"speed":1.5,"title":"hero","nick":null,)"
        R"("current":{"passed":false,"locked":true},"levels":[],"scores":[],"names":[],"skins":[],"mode":0})");

    Progress p;
    p.speed = 0.1f;  // stored as the float's own shortest text
    p.nick = "忍者";
    // The second element is built from the defaults, so it is written as passed false, locked
    // true.
    p.levels = {{true, false}, {}};
    // The lowest int is written as a subtraction because 2147483648 does not fit a 32-bit int, and
    // the minus sign would be applied only after the literal had taken a wider type.
    p.scores = {-2147483647 - 1, 2147483647};
    p.names = {"a\"b"};
    p.skins = std::make_shared<std::vector<Skin>>(
        std::vector<Skin>{{"knight", true, 0}, {std::nullopt, false, 90}});
    p.mode = Mode::line;
    EXPECT_EQ(json::write_text(p),
              R"({"coin":0,"remove_ads":false,"speed":0.1,"title":"hero","nick":"忍者",)"
              R"("current":{"passed":false,"locked":true},"levels":[{"passed":true,"locked":false},)"
              R"({"passed":false,"locked":true}],"scores":[-2147483648,2147483647],"names":["a\"b"],)"
              R"("skins":[{"skin_name":"knight","skin_unlock":true,"skin_unlock_need":0},)"
              R"({"skin_name":null,"skin_unlock":false,"skin_unlock_need":90}],"mode":1})");
}

TEST(JsonRecord, ReadsBackWhatItWrote) {
    Progress p;
    p.coin = 1234;
    p.remove_ads = true;
    p.speed = 2.25f;
    p.title = "关卡胜利2";
    p.nick = "";
    p.current = {true, false};
    p.levels = {{true, false}, {false, false}, {}};
    p.scores = {7, -7};
    p.names = {"x", ""};
    p.skins = std::make_shared<std::vector<Skin>>(std::vector<Skin>{{"ninja", true, 300}});
    p.mode = Mode::line;

    // The target starts from defaults, and most of the values set above differ from them, so a
    // member that was skipped on reading shows up in the comparison.
    Progress q;
    ASSERT_TRUE(json::read_text(q, json::write_text(p)));
    EXPECT_EQ(json::write_text(q), json::write_text(p));
    EXPECT_EQ(q.nick, std::optional<std::string>(""));  // an empty name is not "none"
    // 2.25 is exact in binary, so a plain comparison is enough here.
    EXPECT_EQ(q.speed, 2.25f);
}

// Loading is a merge at the level of records: members missing from the text keep their value, and
// a name the record does not list is skipped, whatever its value holds. A member that is present
// with null is not missing, so nick is cleared.
TEST(JsonRecord, LoadOverwritesOnlyMembersPresent) {
    Progress p;
    p.coin = 5;
    p.title = "kept";
    p.current = {true, false};
    p.nick = "kept";
    p.scores = {1, 2, 3};

    ASSERT_TRUE(json::read_text(
        p, R"({"remove_ads":true,"current":{"locked":true},"unknown":[1,{"x":2}],"nick":null})"));
    EXPECT_EQ(p.coin, 5);
    EXPECT_EQ(p.title, "kept");
    EXPECT_TRUE(p.remove_ads);
    EXPECT_TRUE(p.current.passed) << "a nested record keeps the members the text lacks";
    EXPECT_TRUE(p.current.locked);
    EXPECT_EQ(p.nick, std::nullopt) << "null is none";
    EXPECT_EQ(p.scores, (std::vector<int>{1, 2, 3}));
}

TEST(JsonRecord, LoadedListsReplaceTheOldOnesWithFreshElements) {
    Progress p;
    // Each old element has passed true and locked false. The text gives one element without
    // "locked"; had it been merged into the old first element, locked would still be false, but it
    // must be the default true.
    p.levels = {{true, false}, {true, false}, {true, false}};
    ASSERT_TRUE(json::read_text(p, R"({"levels":[{"passed":false}],"scores":[],"names":["n"]})"));
    ASSERT_EQ(p.levels.size(), 1u);
    EXPECT_FALSE(p.levels[0].passed);
    EXPECT_TRUE(p.levels[0].locked) << "list elements start from their defaults";
    EXPECT_TRUE(p.scores.empty());
    EXPECT_EQ(p.names, std::vector<std::string>{"n"});
}

// Several records may share one list, so a load must put a new list into the record it fills.
// Writing into the existing one would change the data of every other holder.
TEST(JsonRecord, LoadedSharedListIsANewListAndTheSharedOneIsUntouched) {
    auto catalogue = std::make_shared<std::vector<Skin>>(std::vector<Skin>{{"knight", false, 10}});
    Progress p;
    p.skins = catalogue;
    (*catalogue)[0].skin_unlock = true;  // seen through the record while shared
    EXPECT_NE(json::write_text(p).find(R"("skin_unlock":true)"), std::string::npos);

    ASSERT_TRUE(json::read_text(p, R"({"skins":[{"skin_name":"viking"},{"skin_unlock_need":5}]})"));
    // Compares the pointers, not the contents: the record must have let go of the catalogue. The
    // checks on the catalogue below then show that its one knight is still there.
    ASSERT_NE(p.skins, catalogue);
    ASSERT_EQ(p.skins->size(), 2u);
    EXPECT_EQ((*p.skins)[0].skin_name, "viking");
    EXPECT_EQ((*p.skins)[1].skin_unlock_need, 5);
    ASSERT_EQ(catalogue->size(), 1u);
    EXPECT_EQ((*catalogue)[0].skin_name, "knight");
}

// A load is all or nothing. The text has to be checked in full before a member is changed, since a
// fault may come after good members, as in the row that ends with a bad "names" entry.
TEST(JsonRecord, RejectedTextLeavesTheRecordExactlyAsItWas) {
    struct Case {
        const char* text;
        const char* error_mentions;
    };
    // The integer rows mark the exact borders: 2147483648 and -2147483649 are each one step
    // outside 32 bits. 1e3 is a whole number but is refused for its notation, while 1e30 is
    // reported as out of range. For nested faults the expected text includes the path, such as
    // levels[1].passed.
    const std::vector<Case> cases = {
        {R"({"coin":"5"})", "coin: expected an integer, found a string"},
        {R"({"coin":2147483648})", "coin: integer out of range"},
        {R"({"coin":-2147483649})", "coin: integer out of range"},
        {R"({"coin":99999999999999999999999})", "coin: integer out of range"},
        {R"({"coin":1e30})", "coin: integer out of range"},
        {R"({"coin":1e3})", "coin: expected an integer, found a number with a point or an exponent"},
        {R"({"coin":1.5})", "coin: expected an integer, found a fraction"},
        {R"({"coin":null})", "coin"},
        {R"({"remove_ads":1})", "remove_ads: expected true or false"},
        {R"({"speed":1e300})", "speed: number out of range"},
        {R"({"title":null})", "title: expected a string"},
        {R"({"nick":7})", "nick: expected a string"},
        {R"({"current":[]})", "current: expected an object"},
        {R"({"current":{"locked":"no"}})", "current.locked"},
        {R"({"levels":[{"passed":true},{"passed":"yes"}]})", "levels[1].passed"},
        {R"({"scores":[1,"x"]})", "scores[1]"},
        {R"({"skins":{}})", "skins: expected an array"},
        {R"({"skins":[{"skin_name":false}]})", "skins[0].skin_name"},
        {R"({"mode":"line"})", "mode"},
        // Good members before the bad one must not be applied either.
        {R"({"coin":77,"title":"new","levels":[],"scores":[9],"skins":[],"mode":1,"names":[3]})", "names[0]"},
        {R"({"coin":7,)", "not valid JSON"},
        {"", "not valid JSON"},
        {"coin=7", "not valid JSON"},
        {"[1,2]", "expected an object, found an array"},
    };
    auto catalogue = std::make_shared<std::vector<Skin>>(std::vector<Skin>{{"knight", true, 0}});
    // One record serves all the cases, and it starts with values unlike the defaults, so both a
    // reset and a partial load would change its text.
    Progress p;
    p.coin = 3;
    p.title = "before";
    p.levels = {{true, false}};
    p.scores = {4};
    p.skins = catalogue;
    const std::string before = json::write_text(p);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const json::ReadResult result = json::read_text(p, c.text);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.error_mentions), std::string::npos) << result.error();
        EXPECT_EQ(json::write_text(p), before);
        // Equal text is not enough here, because a fresh copy of the list would be written the
        // same way. The pointer itself must be unchanged.
        EXPECT_EQ(p.skins, catalogue) << "the shared list object is still the one shared";
    }
}

// The counterpart of the refused rows above: the two outermost 32-bit values themselves must load.
TEST(JsonRecord, IntegersAtThe32BitLimitsLoad) {
    Progress p;
    ASSERT_TRUE(json::read_text(p, R"({"coin":2147483647,"scores":[-2147483648,0]})"));
    EXPECT_EQ(p.coin, 2147483647);
    EXPECT_EQ(p.scores, (std::vector<int>{-2147483647 - 1, 0}));
    ASSERT_TRUE(json::read_text(p, R"({"speed":3})")) << "an integer is a fine float";
    EXPECT_EQ(p.speed, 3.0f);
}

TEST(JsonRecord, ThrowingFormCarriesTheMessage) {
    Progress p;
    // A boolean is not taken as an integer. The same record is then loaded with good text, so a
    // refusal does not stop later loads.
    EXPECT_THROW(json::read_text_or_throw(p, R"({"coin":true})"), json::RecordError);
    EXPECT_NO_THROW(json::read_text_or_throw(p, R"({"coin":1})"));
    EXPECT_EQ(p.coin, 1);
}

}  // namespace
