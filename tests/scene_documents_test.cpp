// Scene documents: fields of every kind, references by path, prefab
// instances with overrides, clones of what a document built, and the faults
// that refuse a whole document.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_error.h"
#include "engine/ui/button.h"
#include "engine/world/world.h"
#include "tests/support/runner_content.h"

namespace {

using test_support::ContentFolder;
using test_support::Json;

// A document sets an enum by its number, so the values are written out: "mood": 1 has to give
// cross.
enum class Mood : int { calm = 0, cross = 1 };

// A plain struct used as one field of Sample. It has its own visit_fields, so a document can set
// part of it, and a fault inside it is reported with the full path, such as Sample.badge.rank.
struct Badge {
    std::string label;
    int rank = 0;
    template <class V>
    void visit_fields(V& v) {
        v("label", label);
        v("rank", rank);
    }
};

// A component with a field of every kind a document can set.
class Sample : public engine::ComponentOf<Sample> {
  public:
    int count = 0;
    float speed = 1.0f;
    bool on = false;
    Mood mood = Mood::calm;
    // The depth starts at 9 rather than 0 so that a two-number position shows whether z was kept
    // or reset: [1, 2] must give (1, 2, 9).
    engine::Vec3 where{0.0f, 0.0f, 9.0f};
    engine::Color tint;
    std::array<std::string, 2> pair;
    std::vector<int> numbers;
    Badge badge;
    // Stays empty unless the document gives a value, so a set 7 can be told from a field left
    // alone.
    std::optional<int> maybe;
    // Refers to an object as a whole, while label below refers to a component. A path to an object
    // without a TextLabel is therefore fine here and refused there.
    engine::ObjectRef target;
    engine::Ref<engine::TextLabel> label;
    std::vector<engine::ObjectRef> others;

    // The strings are the keys a document uses under "fields". Their order matters too: the
    // refusal of an unknown field lists the known ones as "count, speed" first, and one of the
    // broken documents expects that text.
    template <class V>
    void visit_fields(V& v) {
        v("count", count);
        v("speed", speed);
        v("on", on);
        v("mood", mood);
        v("where", where);
        v("tint", tint);
        v("pair", pair);
        v("numbers", numbers);
        v("badge", badge);
        v("maybe", maybe);
        v("target", target);
        v("label", label);
        v("others", others);
    }

  private:
    // Redirects the references of a fresh clone: those to objects inside the template move to
    // their counterparts in the copy, and those to objects outside stay as they are. A new
    // reference field must be added here as well as in visit_fields, or a clone would go on
    // pointing into its template.
    void remap_references(const engine::CloneMap& map) override {
        map.remap(target);
        map.remap(label);
        map.remap_all(others);
    }
};

// Gives each test its own content folder and a world that reads from it. Tests first write the
// rigs and prefabs they need, then build a document, then look objects up by path.
class SceneDocuments : public ::testing::Test {
  protected:
    // Sample has to be registered before the first build, because a document naming an
    // unregistered type is refused as an unknown component type.
    SceneDocuments() : world(test_support::content_world(content.path())) {
        world->service<engine::ComponentRegistry>().register_type<Sample>("Sample");
    }

    // The last argument is the document's name in messages, which is why the expected refusals
    // begin with "doc.json: ".
    std::vector<engine::SceneObject*> build(const Json& document) {
        return engine::build_scene_document(*world, document, "doc.json");
    }
    // Finds an object by a path from the roots. For "b/deep" the root must be called "b" and the
    // rest, "deep", is searched below it. If one root of that name lacks the rest, the search goes
    // on to the next root.
    engine::SceneObject& object(const std::string& path) {
        for (const engine::ObjectRef& root : world->roots()) {
            // Without a slash, find gives npos and substr returns the whole path, so a bare root
            // name compares equal to path below.
            const std::string first = path.substr(0, path.find('/'));
            // The world's list can hold references whose object is gone, so the reference is
            // tested before its name is read.
            if (!root || root->name() != first) continue;
            if (first == path) return *root;
            if (engine::SceneObject* o = root->transform().find(path.substr(first.size() + 1))) return *o;
        }
        // An exception fails the test with the path in its message, so callers can use the
        // returned reference without a null check.
        throw std::runtime_error("no object " + path);
    }
    // The object must hold a Sample, because the component is dereferenced unchecked.
    Sample& sample(const std::string& path) { return *object(path).get_component<Sample>(); }

    // Declared before world because members are built in this order and the world's constructor
    // argument needs the folder's path. In destruction the world goes first, while its folder
    // still exists.
    ContentFolder content;
    std::unique_ptr<engine::World> world;
};

TEST_F(SceneDocuments, setEveryKindOfFieldAndKeepWhatTheDocumentLeavesOut) {
    // Three things are left out on purpose: the depth of "where", the alpha of "tint" and the
    // label of "badge". The checks below expect their defaults to survive.
    build(Json::parse(R"({"objects": [{"name": "thing", "components": [{"type": "Sample", "fields": {
        "count": 3, "speed": 2.5, "on": true, "mood": 1, "where": [1, 2], "tint": [0.5, 0.25, 1],
        "pair": ["a", "b"], "numbers": [4, 5, 6], "badge": {"rank": 2}, "maybe": 7}}]}]})"));
    const Sample& s = sample("thing");
    EXPECT_EQ(s.count, 3);
    EXPECT_FLOAT_EQ(s.speed, 2.5f);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.mood, Mood::cross);
    EXPECT_EQ(s.where, (engine::Vec3{1, 2, 9})) << "[x, y] keeps the depth";
    // Three numbers set red, green and blue, and alpha stays at 1.
    EXPECT_EQ(s.tint, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(s.pair, (std::array<std::string, 2>{"a", "b"}));
    EXPECT_EQ(s.numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(s.badge.rank, 2);
    // The document gives the badge a rank alone, so its label must keep the value it had before.
    EXPECT_EQ(s.badge.label, "");
    EXPECT_EQ(s.maybe, 7);
}

TEST_F(SceneDocuments, placeObjectsWithTheirNamesTagsTransformsAndActivity) {
    build(Json::parse(R"({"objects": [{"name": "map", "tag": "board", "layer": 3,
        "transform": {"position": [1, 2, 3], "rotation": 90, "scale": [2, 2]},
        "children": [{"name": "hidden", "active": false}, {"name": "shown"}]}]})"));
    engine::SceneObject& map = object("map");
    EXPECT_EQ(map.tag(), "board");
    EXPECT_EQ(map.layer(), 3);
    EXPECT_EQ(map.transform().local_position(), (engine::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(map.transform().local_rotation(), 90.0f);
    // As with a position, two numbers leave the third alone: [2, 2] becomes (2, 2, 1).
    EXPECT_EQ(map.transform().local_scale(), (engine::Vec3{2, 2, 1}));
    // Fatal on failure, since the next lines take children 0 and 1 by index.
    ASSERT_EQ(map.transform().child_count(), 2);
    EXPECT_FALSE(map.transform().child(0)->active_self());
    // A child that doesn't mention "active" starts active, even next to a hidden sibling.
    EXPECT_TRUE(map.transform().child(1)->active_self());
}

TEST_F(SceneDocuments, setTheEngineComponentsSettingsThroughTheirSetters) {
    // Written before the build because the Figure below names its rig "tiny", which is looked up
    // in this folder as figures/tiny.json.
    content.write_text("figures/tiny.json", R"({"bones": [{"name": "root"}],
        "animations": {"wave": {"duration": 1.0, "bones": {"root": {"rotation": [[0, 0], [1, 5]]}}}}})");
    // The Figure lists its animation before the rig that contains it, so applying the fields in
    // the order written would ask for "wave" with no rig loaded. "enabled" stands beside "fields",
    // not inside it, as it belongs to the component in general.
    build(Json::parse(R"({"objects": [{"name": "body", "components": [
        {"type": "BoxCollider", "enabled": false, "fields": {"size": [2, 0.5], "offset": [0, 1], "is_trigger": true}},
        {"type": "RigidBody", "fields": {"velocity": [1, 2]}},
        {"type": "Camera", "fields": {"orthographic_size": 3}},
        {"type": "Figure", "fields": {"animation": "wave", "loop": true, "rig": "tiny"}}]}]})"));
    engine::SceneObject& body = object("body");
    const auto& box = *body.get_component<engine::BoxCollider>();
    EXPECT_EQ(box.size(), (engine::Vec2{2, 0.5f}));
    EXPECT_EQ(box.offset(), (engine::Vec2{0, 1}));
    EXPECT_TRUE(box.is_trigger());
    EXPECT_FALSE(box.enabled());
    EXPECT_EQ(body.get_component<engine::RigidBody>()->velocity(), (engine::Vec2{1, 2}));
    EXPECT_FLOAT_EQ(body.get_component<engine::Camera>()->orthographic_size, 3.0f);
    auto& figure = *body.get_component<engine::Figure>();
    EXPECT_EQ(figure.rig_name(), "tiny");
    EXPECT_TRUE(figure.loop());
    EXPECT_EQ(figure.current_animation(), "wave")
        << "the rig and the loop are set before the animation plays";
}

TEST_F(SceneDocuments, resolveReferencesFromTheRootsOrFromTheHoldingObject) {
    // Covers the forms of a path: "b/deep" starts at the roots, "./own" at the object holding the
    // component, "." is that object itself, and "../a/own" climbs one level and comes down again.
    // Since "b" is written after "a", references can be resolved only once the objects of the
    // document exist.
    build(Json::parse(R"({"objects": [
        {"name": "a", "components": [{"type": "Sample", "fields": {
            "target": {"ref": "b/deep"},
            "label": {"ref": "./own"},
            "others": [{"ref": "."}, {"ref": "../a/own"}, {"ref": "b/later"}, null]}}],
         "children": [{"name": "own", "components": [{"type": "TextLabel"}]}]},
        {"name": "b", "children": [{"name": "deep", "active": false}, {"name": "later"}]}]})"));
    const Sample& s = sample("a");
    EXPECT_EQ(s.target.get(), &object("b/deep")) << "hidden objects can be referred to";
    // The reference names no component, so the field's own type decides: it takes the TextLabel on
    // "own".
    EXPECT_EQ(s.label.get(), object("a/own").get_component<engine::TextLabel>());
    ASSERT_EQ(s.others.size(), 4u);
    EXPECT_EQ(s.others[0].get(), &object("a"));
    EXPECT_EQ(s.others[1].get(), &object("a/own"));
    EXPECT_EQ(s.others[2].get(), &object("b/later")) << "objects later in the document";
    // A null keeps its place in the list as an empty reference, which is why the size is 4 and not
    // 3.
    EXPECT_EQ(s.others[3].get(), nullptr);
}

TEST_F(SceneDocuments, pickANamedComponentOrTheFirstOfTheFieldsType) {
    // The object carries several components, and "component" says which one the label means. The
    // Button's call refers to the object itself, so the same {"ref": "."} gives an object or a
    // component depending on the field.
    build(Json::parse(R"({"objects": [{"name": "button", "components": [
        {"type": "SpriteRenderer"}, {"type": "TextLabel", "fields": {"text": "go"}},
        {"type": "Button", "fields": {"calls": [{"target": {"ref": "."}, "handler": "on_click_next"}]}},
        {"type": "Sample", "fields": {"label": {"ref": ".", "component": "TextLabel"}}}]}]})"));
    engine::SceneObject& button = object("button");
    EXPECT_EQ(sample("button").label->text, "go");
    const auto& calls = button.get_component<engine::Button>()->calls;
    // Fatal on failure, as calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target.get(), &button);
    EXPECT_EQ(calls[0].handler, "on_click_next");
}

TEST_F(SceneDocuments, instancePrefabsWithTheirChangesAndKeepTheRest) {
    // The reference "./plate/label" is relative to the prefab's root, so it must lead into
    // whichever instance is being built.
    content.write("prefabs/badge.json", Json::parse(R"({"name": "badge", "tag": "pin",
        "components": [{"type": "Sample", "fields": {"count": 1, "speed": 4, "label": {"ref": "./plate/label"}}}],
        "children": [{"name": "plate", "children": [{"name": "label", "components": [{"type": "TextLabel"}]}]}]})"));
    // A prefab that contains another prefab under a new name, "inner". Overrides from outside must
    // use that name in their path.
    content.write("prefabs/frame.json",
                  Json::parse(R"({"name": "frame", "children": [{"prefab": "badge", "name": "inner"}]})"));
    // An override key is either a component on the prefab's root, such as "Sample", or a path, a
    // colon and a component, such as "plate/label:TextLabel". Children and components listed on an
    // instance are added to those of the prefab. "second" changes nothing and serves as the
    // control.
    build(Json::parse(R"({"objects": [
        {"prefab": "badge", "name": "first", "transform": {"position": [3, 0, 0]},
         "overrides": {"Sample": {"count": 5}, "plate/label:TextLabel": {"text": "five"}},
         "children": [{"name": "extra"}], "components": [{"type": "SpriteRenderer"}]},
        {"prefab": "badge", "name": "second"},
        {"prefab": "frame", "name": "framed", "overrides": {"inner/plate/label:TextLabel": {"text": "deep"}}}]})"));
    const Sample& first = sample("first");
    EXPECT_EQ(first.count, 5);
    EXPECT_FLOAT_EQ(first.speed, 4.0f) << "fields the instance leaves alone come from the prefab";
    // Shows two things at once: the override reached the nested label, and the prefab's own
    // reference found that same label.
    EXPECT_EQ(first.label->text, "five");
    EXPECT_EQ(object("first").tag(), "pin");
    EXPECT_EQ(object("first").transform().local_position(), (engine::Vec3{3, 0, 0}));
    EXPECT_NE(object("first").get_component<engine::SpriteRenderer>(), nullptr);
    EXPECT_NE(object("first").transform().find("extra"), nullptr);
    EXPECT_EQ(sample("second").count, 1) << "an instance changes only itself";
    // Compared by address, because two instances of one prefab hold labels that look alike; the
    // reference must not lead into "first".
    EXPECT_EQ(sample("second").label.get(), object("second/plate/label").get_component<engine::TextLabel>());
    // The path runs through both prefabs: "inner" comes from frame.json and "plate/label" from
    // badge.json.
    EXPECT_EQ(object("framed/inner/plate/label").get_component<engine::TextLabel>()->text, "deep");
}

TEST_F(SceneDocuments, buildObjectsWhoseClonesReferToThemselves) {
    // The template refers to its own child twice, once as an object and once as a component, and
    // to "outside" once, so that both outcomes of remap_references are seen.
    build(Json::parse(R"({"objects": [
        {"name": "outside"},
        {"name": "template", "components": [{"type": "Sample", "fields": {
            "target": {"ref": "./part"}, "label": {"ref": "./part"}, "others": [{"ref": "outside"}]}}],
         "children": [{"name": "part", "components": [{"type": "TextLabel"}]}]}]})"));
    engine::SceneObject& copy = world->instantiate(object("template"));
    const Sample& s = *copy.get_component<Sample>();
    // Looked up below the copy, not through object(), so it is the copy's own part that the
    // references are compared with.
    engine::SceneObject* part = copy.transform().find("part");
    EXPECT_EQ(s.target.get(), part);
    EXPECT_EQ(s.label.get(), part->get_component<engine::TextLabel>());
    EXPECT_EQ(s.others[0].get(), &object("outside")) << "references out of the template are kept";
}

// One row of the table below. The test's name is made from what, so two rows must not share a
// description: gtest needs distinct names within a suite.
struct BrokenDocument {
    const char* what;
    const char* document;
    const char* message;  // a part of the refusal
};

// A message reads from the outside in: the document, the path of the object, the component with
// its field, then the fault. For example "doc.json: a/b: Sample.badge.rank: ..." is a field of a
// field on a child. Rows naming the prefabs "pin" and "loop" rely on the files the test writes,
// and "ghost" must stay unwritten.
const BrokenDocument kBrokenDocuments[] = {
    {"an unknown component type", R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
     "doc.json: a: components[0]: unknown component type \"Nope\""},
    {"an unknown field",
     R"({"objects": [{"name": "a", "components": [{"type": "Sample", "fields": {"cont": 1}}]}]})",
     "doc.json: a: Sample.cont: unknown member (known: count, speed"},
    {"a field of the wrong kind",
     R"({"objects": [{"name": "a", "components": [{"type": "Sample", "fields": {"count": "3"}}]}]})",
     "doc.json: a: Sample.count: expected an integer, found a string"},
    {"a fault deep in a field",
     R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Sample",
         "fields": {"badge": {"rank": 1.5}}}]}]}]})",
     "doc.json: a/b: Sample.badge.rank: expected an integer, found a fraction"},
    {"an array of the wrong length",
     R"({"objects": [{"name": "a", "components": [{"type": "Sample", "fields": {"pair": ["x", "y", "z"]}}]}]})",
     "Sample.pair: expected an array of 2, found an array of 3"},
    {"a reference that leads nowhere",
     R"({"objects": [{"name": "a", "components": [{"type": "Sample", "fields": {"others": [null, {"ref": "a/gone"}]}}]}]})",
     "doc.json: a: Sample.others[1]: no object at \"a/gone\""},
    {"a reference to an object without the field's type",
     R"({"objects": [{"name": "a", "components": [{"type": "Sample", "fields": {"label": {"ref": "."}}}]}]})",
     "Sample.label: no component of the field's type on \".\""},
    {"a named component of another type",
     R"({"objects": [{"name": "a", "components": [{"type": "SpriteRenderer"},
         {"type": "Sample", "fields": {"label": {"ref": ".", "component": "SpriteRenderer"}}}]}]})",
     "Sample.label: the SpriteRenderer on \".\" is not of the field's type"},
    {"a reference written wrongly",
     R"({"objects": [{"name": "a", "components": [{"type": "Sample", "fields": {"target": "b"}}]}]})",
     "Sample.target: expected a reference {\"ref\": path} or null, found a string"},
    {"an object without a name", R"({"objects": [{"name": "a", "children": [{"tag": "x"}]}]})",
     "doc.json: a/children[0]: an object needs a \"name\""},
    {"an unknown member of an object", R"({"objects": [{"name": "a", "colour": "red"}]})",
     "doc.json: a: colour: unknown member (known: name, tag"},
    {"a missing prefab", R"({"objects": [{"prefab": "ghost", "name": "g"}]})",
     "prefabs/ghost.json: no such file in the content folder"},
    {"an override of an object the prefab lacks",
     R"({"objects": [{"prefab": "pin", "name": "p", "overrides": {"nope:TextLabel": {"text": ""}}}]})",
     "the prefab pin has no object \"nope\""},
    {"an override of a component the prefab lacks",
     R"({"objects": [{"prefab": "pin", "name": "p", "overrides": {"SpriteRenderer": {"sprite": "x"}}}]})",
     "the prefab pin has no SpriteRenderer"},
    {"an overridden field the component lacks",
     R"({"objects": [{"prefab": "pin", "name": "p", "overrides": {"Sample": {"size": 2}}}]})",
     "doc.json: p{pin}: Sample.size: unknown member"},
    {"a prefab that holds itself", R"({"objects": [{"prefab": "loop", "name": "l"}]})", "nested too deep"},
};

// Combines the world and content folder of SceneDocuments with one table row per test.
class SceneDocumentFaults : public SceneDocuments, public ::testing::WithParamInterface<BrokenDocument> {};

TEST_P(SceneDocumentFaults, refuseTheWholeDocumentAndSayWhereAndWhat) {
    // Holds a Sample and nothing else, so overrides of a child "nope", of a SpriteRenderer or of a
    // field "size" each miss in a different way.
    content.write("prefabs/pin.json", Json::parse(R"({"name": "pin", "components": [{"type": "Sample"}]})"));
    // Contains an instance of itself, so building it would go on without end if nesting had no
    // limit.
    content.write("prefabs/loop.json",
                  Json::parse(R"({"name": "loop", "children": [{"prefab": "loop", "name": "again"}]})"));
    // A good object first: it must not stay behind when a later one is refused.
    Json document = Json::parse(GetParam().document);
    // Put in front so that it comes before the fault. The expected messages find root objects by
    // name and not by position, so moving them up by one doesn't change the text.
    document["objects"].insert(document["objects"].begin(),
                               Json::parse(R"({"name": "good", "components": [{"type": "TextLabel"}]})"));
    try {
        build(document);
        // FAIL returns from the test at once, so an accepted document is reported here and the
        // checks on the world below are not reached.
        FAIL() << GetParam().what << " was accepted";
    } catch (const engine::SceneError& e) {
        // Looks for the expected text anywhere in the message, so a row may quote just the part
        // that matters to it.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // Two outcomes count as empty: no roots at all, or a list in which the remaining references
    // have lost their objects.
    EXPECT_TRUE(world->roots().empty() || std::none_of(world->roots().begin(), world->roots().end(),
                                                       [](const engine::ObjectRef& r) { return bool(r); }));
    // One frame passes so that anything still pending in the world can happen before the last
    // look.
    world->run_frame(1.0f / 60.0f);
    // In these documents the good object alone carries a TextLabel, so finding one would mean that
    // it outlived the refusal.
    EXPECT_EQ(world->find_component<engine::TextLabel>(true), nullptr);
}

// Runs the test once for each row and turns its description into the test's name, so a failure
// tells which fault it was.
INSTANTIATE_TEST_SUITE_P(Each, SceneDocumentFaults, ::testing::ValuesIn(kBrokenDocuments),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

TEST(SceneDocumentFiles, sayWhereATextIsNotJson) {
    try {
        // The text stops inside an array. The second argument is the name to report, and the
        // message must start from it and not from the text.
        engine::parse_document("{\"objects\": [", "scenes/bad.json");
        FAIL() << "a broken text was read";
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/bad.json: not valid JSON"), std::string::npos)
            << e.what();
    }
}

}  // namespace
