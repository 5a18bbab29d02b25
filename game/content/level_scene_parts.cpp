/*
 * Builds the JSON pieces of a level's scene document. Small builders wrap a path, a position or a
 * prefab instance; the larger ones combine them into props, scenery, soldiers, the tutorial guide,
 * the map and the level controller, and the last one lines the finished pieces up under "objects".
 * Nothing is kept between calls, so the pieces are tied together by object names alone: a
 * reference written by one builder has to match a name written by another. The tutorial's strokes
 * are worked out first and then handed in.
 */
#include "game/content/level_scene_parts.h"

#include <algorithm>

#include "game/content/level_clear_of_hud.h"
#include "game/content/level_geometry.h"

namespace Quillon::level_scene_parts {

namespace {
// The character size of the guide prefab's texts ("tiled", "power").
constexpr float kGuideTextSize = 0.45f;
}  // namespace

using engine::json::Json;

Json reference_to(const std::string& path) {
    return Json{{"ref", path}};
}

Json position(engine::Vec2 at, float z) {
    return Json{{"position", Json::array({at.x, at.y, z})}};
}

Json prefab(const std::string& name, const std::string& object_name, Json overrides) {
    Json instance{{"prefab", name}, {"name", object_name}};
    // An instance that changes nothing carries no "overrides" key at all.
    if (!overrides.empty()) instance["overrides"] = std::move(overrides);
    return instance;
}

Json child_with(const std::string& name, Json child) {
    return Json{{"name", name}, {"children", Json::array({std::move(child)})}};
}

// Two sets of values grow side by side: `fields` for the prop's own "Props" component and
// `overrides` for the other components. They are joined only at the end, because the rig, once
// known, still adds a field.
Json prop_of(const LevelProp& prop) {
    Json fields{{"prop_type", to_int(prop.prop_type)}};
    // Stays null for INCREASE and TRAPINCREASE, which then get neither a "figure" child nor a
    // reference to one.
    const char* rig = nullptr;
    Json overrides = Json::object();
    switch (prop.prop_type) {
        case PropType::DOUBLE:
            fields["double_zoom"] = prop.amount;
            rig = "prop_double";
            break;
        case PropType::INCREASE:
            // The scene gives this prop its label and picture.
            fields["increase_zoom"] = prop.amount;
            overrides["plate/label:TextLabel"] = Json{{"text", "+" + std::to_string(prop.amount)}};
            overrides["picture:SpriteRenderer"] = Json{{"sprite", "props/increase"}};
            break;
        case PropType::TRAPINCREASE:
            fields["trap_zoom"] = prop.amount;
            break;
        // Shares the "trap_zoom" field with TRAPINCREASE; "prop_type" tells the two apart, and
        // only this one has a rig.
        case PropType::TRAPDOUBLE:
            fields["trap_zoom"] = prop.amount;
            rig = "prop_bomb";
            break;
        case PropType::WEAKEN:
            fields["weaken_zoom"] = prop.amount;
            rig = "prop_weaken";
            break;
        // A machine carries no amount, so none is written.
        case PropType::MACHINE:
            rig = "lever";
            break;
    }
    Json instance = prefab("prop", "prop");
    if (rig != nullptr) {
        // The path points at the child added just below, so the two must keep the same name.
        fields["animation_player"] = reference_to("./figure");
        instance["children"] = Json::array(
            {Json{{"name", "figure"},
                  {"components", Json::array({Json{{"type", "Figure"}, {"fields", {{"rig", rig}}}}})}}});
    }
    overrides["Props"] = std::move(fields);
    instance["overrides"] = std::move(overrides);
    return instance;
}

Json decorations_at(const std::vector<LevelDecoration>& spots) {
    Json children = Json::array();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        Json spot = prefab("decoration", "decoration_" + std::to_string(i));
        // Read without a test: every spot must have its place by now.
        const engine::Vec2 at = *spots[i].at;
        // The depth follows the spot's height in a straight line, so spots that overlap are
        // ordered by their y.
        spot["transform"] =
            position(at, level_geometry::kDecorationDepth + at.y * level_geometry::kDecorationDepthPerHeight);
        children.push_back(std::move(spot));
    }
    return Json{{"name", "decorations"}, {"children", std::move(children)}};
}

// The soldiers share one name and one point. A count of 0 still gives "soldierPapa", with no
// children.
Json soldiers_at(engine::Vec2 start, int count) {
    Json soldiers = Json::array();
    for (int i = 0; i < count; ++i) {
        Json soldier = prefab("soldier", "soldier");
        soldier["transform"] = position(start, kHeroDepth);
        soldiers.push_back(std::move(soldier));
    }
    return Json{{"name", "soldierPapa"}, {"children", std::move(soldiers)}};
}

std::vector<HintStroke> hint_strokes(const LevelTutorial& tutorial,
                                     const std::function<engine::Vec2(const std::string&)>& place) {
    // Only the steps the tutorial plays are checked to name places
    // (level_checks::for_each_tutorial_target); a step before the first
    // shows the first one's stroke.
    const auto stroke_of = [&place](const std::vector<std::string>& target) {
        // A target with one name gives the same place twice, which is a tap; with two names it is
        // a drag from the first to the last. An empty target may not come here.
        return HintStroke{place(target.front()), place(target.back())};
    };
    // A negative first step turns into a huge unsigned number and so ends in the empty result
    // below, as does a tutorial without a step count.
    const auto first = static_cast<std::size_t>(tutorial.first_step);
    const std::size_t steps =
        std::min(static_cast<std::size_t>(tutorial.steps.value_or(0)), tutorial.targets.size());
    if (first >= steps) return {};
    // The list is indexed by step, so the steps before the first need entries too. With a first
    // step of 2 and 4 steps, two copies of step 2's stroke come first, then those of steps 2 and
    // 3: four in all.
    std::vector<HintStroke> strokes(first, stroke_of(tutorial.targets[first]));
    for (std::size_t step = first; step < steps; ++step) strokes.push_back(stroke_of(tutorial.targets[step]));
    return strokes;
}

// Entry i of "hint_from" and of "hint_to" belong to the same step, so both are filled in one pass.
// The step count is read without a test and must be set, although hint_strokes accepts a tutorial
// that lacks it.
Json tutorial_of(const LevelTutorial& tutorial, const std::vector<HintStroke>& strokes) {
    Json from = Json::array();
    Json to = Json::array();
    for (const HintStroke& s : strokes) {
        from.push_back(Json::array({s.from.x, s.from.y, 0.0f}));
        to.push_back(Json::array({s.to.x, s.to.y, 0.0f}));
    }
    // The dark band behind each text, as wide as its longest line and
    // fading out at both ends, keeps the words readable over the map.
    const auto band = [](const std::vector<std::string>& texts) {
        const float width = level_clear_of_hud::tutorial_text_width(texts, kGuideTextSize);
        return width == 0.0f ? Json::array({0.0f, 0.0f}) : Json::array({width + 1.4f, kGuideTextSize + 0.3f});
    };
    return prefab("guide", "guide",
                  {{"tiled/back:SpriteRenderer", {{"size", band(tutorial.texts)}}},
                   {"power/back:SpriteRenderer", {{"size", band(tutorial.power_texts)}}},
                   {"GuideController",
                    {{"guide_step", tutorial.first_step},
                     {"hint_from", std::move(from)},
                     {"hint_to", std::move(to)},
                     {"all_guide", *tutorial.steps},
                     {"animation_name", tutorial.hints},
                     {"tiled_msg", tutorial.texts},
                     {"power_msg", tutorial.power_texts},
                     {"auto", tutorial.auto_advance}}},
                   {"Animator", {{"states", tutorial.hints}}}});
}

// The mark's name together with the map's makes up "map/bossLine", the path level_controller
// refers to; renaming either breaks that reference.
Json map_with(const std::string& prefab_name, Json children, const std::optional<engine::Vec2>& boss_line) {
    if (boss_line) children.push_back(Json{{"name", "bossLine"}, {"transform", position(*boss_line)}});
    Json map = prefab(prefab_name, "map");
    map["children"] = std::move(children);
    return map;
}

// `boss_line` must be true only when map_with was given a position, or the reference would name an
// object that is not in the document.
Json level_controller(GameType game_type, MissionType mission, season season_type, bool boss_line,
                      Json extra) {
    Json fields{{"mission_type", to_int(mission)},
                {"game_type", to_int(game_type)},
                {"season_type", to_int(season_type)},
                {"light_eff", reference_to("templates/light_eff")}};
    if (boss_line) fields["boss_line"] = reference_to("map/bossLine");
    // Merged last, so an extra field replaces a shared one of the same name.
    for (auto& [name, value] : extra.items()) fields[name] = std::move(value);
    return prefab("level_controller", "GameController", {{"GameController", std::move(fields)}});
}

// Takes the objects over by moving them out of `objects`. The "templates" root has to hold
// "light_eff", since the level controller refers to it by that path. Without a tutorial the
// strokes are ignored.
Json level_document(Json objects, const std::optional<LevelTutorial>& tutorial,
                    const std::vector<HintStroke>& strokes) {
    Json roots = Json::array({prefab("main_camera", "Main Camera")});
    for (Json& o : objects) roots.push_back(std::move(o));
    roots.push_back(prefab("hud", "Canvas"));
    if (tutorial) roots.push_back(tutorial_of(*tutorial, strokes));
    // Templates are kept out of play: clones of them are made shown.
    roots.push_back(
        Json{{"name", "templates"},
             {"active", false},
             {"children", Json::array({prefab("soldier", "soldier"), prefab("light_eff", "light_eff")})}});
    return Json{{"objects", std::move(roots)}};
}

}  // namespace Quillon::level_scene_parts
