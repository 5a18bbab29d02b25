/*
 * Works out the box each placed thing of a level covers in the world and refuses things that lie
 * under given rectangles. The footprint functions pair a box, widened by the power plate of the
 * thing's prefab where one applies, with the text that names the thing in the file.
 * tutorial_text_area makes rectangles of the same kind for the tutorial's words. The caller passes
 * both lists to check, first with the HUD's rectangles and then, if the tutorial has words, with
 * theirs and the road traps added to the things.
 */
#include "game/content/level_clear_of_hud.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/content/level_checks.h"
#include "game/content/level_geometry.h"
#include "game/content/level_thorn_roads.h"

namespace Quillon::level_clear_of_hud {
namespace {

using engine::Bounds;
using engine::Vec2;
using engine::json::Json;

using level_geometry::kTowerReach;
// Sides, in world units, of the squares that stand for a light and a marshal point; neither gets a
// plate.
constexpr float kLightSize = 0.7f;
constexpr float kMarshalPointSize = 0.6f;

// `local` is relative to the thing's own place; the result is in world coordinates, as the
// rectangles it is compared with are.
Bounds around(Vec2 at, Bounds local) {
    return {at + local.min, at + local.max};
}

// Centred on the origin: a size of 0.6 by 0.6 runs from -0.3 to 0.3 both ways.
Bounds box(Vec2 size) {
    return {size * -0.5f, size * 0.5f};
}

// The smallest box round both, so a gap between a thing and its plate counts as covered too.
Bounds joined(Bounds a, Bounds b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

// The power plates above the things, where their prefabs put them (the
// child "plate") and as large as their pictures.
class Plates {
  public:
    // Both arguments are kept by reference and must outlive this object.
    Plates(const level_hud_area::PrefabReader& prefabs, const level_hud_area::SpriteSizes& sprites)
        : prefabs_(prefabs), sprites_(sprites) {}

    // The thing's own box joined with its plate, if its prefab has one.
    Bounds with_plate(const std::string& prefab, Bounds own) {
        // The first request for a prefab adds an empty entry and fills it. A prefab without a
        // plate keeps the empty entry, so it is not searched again either.
        auto [it, added] = plates_.try_emplace(prefab);
        if (added) it->second = plate_of(prefabs_(prefab));
        return it->second ? joined(own, *it->second) : own;
    }

  private:
    // Takes the first direct child named "plate". The box is relative to the prefab's origin, so
    // it can be joined with the thing's own box before either is moved into the world.
    std::optional<Bounds> plate_of(const Json& prefab) const {
        if (!prefab.contains("children")) return std::nullopt;
        for (const Json& child : prefab["children"]) {
            if (child.value("name", "") != "plate") continue;
            // Where the scene builder puts it: the origin without a position.
            const Json& transform = child.value("transform", Json::object());
            const Json& at = transform.value("position", Json::array({0.0f, 0.0f}));
            // A coordinate that is missing or no number throws a JSON exception here, which
            // check_clear_of_hud turns into a SceneError.
            const Vec2 centre{at.at(0).get<float>(), at.at(1).get<float>()};
            std::optional<Vec2> size;
            for (const Json& c : child.value("components", Json::array()))
                if (c.value("type", "") == "SpriteRenderer")
                    size = sprites_(c.value("fields", Json::object()).value("sprite", ""));
            // With no known picture size the plate is a point at its centre, and the joined box
            // still stretches that far.
            const Vec2 half = size.value_or(Vec2{}) * 0.5f;
            return Bounds{centre - half, centre + half};
        }
        return std::nullopt;
    }

    const level_hud_area::PrefabReader& prefabs_;
    const level_hud_area::SpriteSizes& sprites_;
    std::map<std::string, std::optional<Bounds>> plates_;
};

// The order decides when several are set. nullptr means none is, and the platform then counts
// without an occupant's plate.
const char* prefab_of(const LevelCheckPoint& p) {
    if (p.enemy) return "enemy_group";
    if (p.dragon) return "dragon";
    if (p.boss) return "boss";
    if (p.prop) return "prop";
    if (p.captive) return "captive";
    if (p.princess) return "princess";
    if (p.machine_switch) return "machine_switch";
    return nullptr;
}

// The princess is what remains when nothing else is set, so there is a prefab for every item.
const char* prefab_of(const LineLevelItem& item) {
    if (item.enemy) return "enemy_group";
    if (item.boss) return "boss";
    if (item.prop) return "prop";
    if (item.captive) return "captive";
    return "princess";
}

std::string named(const char* list, std::size_t i, const std::string& name) {
    return std::string(list) + "[" + std::to_string(i) + "] (" + name + ")";
}

// Rounds to hundredths for the message: 1.236 becomes 123.6, then 124, then 1.24. overlap compares
// the unrounded values.
std::string span(float from, float to) {
    const auto rounded = [](float v) { return level_checks::number_text(std::round(v * 100.0f) / 100.0f); };
    return rounded(from) + " to " + rounded(to);
}

// The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 1 beside 1 to
// 2 is clear.
bool overlap(const Bounds& a, const Bounds& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

std::vector<Footprint> footprints(const LevelFile& level, const level_hud_area::PrefabReader& prefabs,
                                  const level_hud_area::SpriteSizes& sprites) {
    Plates plates(prefabs, sprites);
    const Bounds platform = box(level_geometry::kCheckPointSize);
    std::vector<Footprint> out;
    // The index also counts the checkpoints skipped below, so it stays the entry's position in the
    // file's list.
    for (std::size_t i = 0; i < level.checkpoints.size(); ++i) {
        const LevelCheckPoint& p = level.checkpoints[i];
        if (!p.at) continue;  // refused by the file's check
        Bounds reach = platform;
        if (const char* prefab = prefab_of(p)) reach = plates.with_plate(prefab, platform);
        // Starts from `reach`, not from the platform, so the plate of an occupant on the start
        // checkpoint is kept as well.
        if (p.name == level.hero.start) reach = plates.with_plate("hero", reach);
        out.push_back({named("checkpoints", i, p.name), around(*p.at, reach)});
    }
    for (std::size_t i = 0; i < level.towers.size(); ++i)
        if (level.towers[i].at)
            out.push_back(
                {named("towers", i, level.towers[i].name), around(*level.towers[i].at, kTowerReach)});
    return out;
}

// Separate from footprints because check_clear_of_hud holds these traps only against the
// tutorial's words, not against the HUD.
std::vector<Footprint> road_machine_footprints(const LevelFile& level,
                                               const level_hud_area::PrefabReader& prefabs,
                                               const level_hud_area::SpriteSizes& sprites) {
    Plates plates(prefabs, sprites);
    std::vector<Footprint> out;
    for (std::size_t i = 0; i < level.roads.size(); ++i) {
        const LevelRoad& road = level.roads[i];
        const LevelCheckPoint* from_point = level.find(road.from);
        const LevelCheckPoint* to_point = level.find(road.to);
        // A road the file's check refused for its ends has no trap to place.
        if (!road.thorn || !from_point || !to_point || !from_point->at || !to_point->at) continue;
        const Vec2 from = *from_point->at;
        const Vec2 to = *to_point->at;
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        // Ends at the same point give no direction and would divide by zero below. The negated
        // test also skips a length that is not a number.
        if (!(length > 0.0f)) continue;
        // The offset is a distance from the road's `from` end, made into a fraction of its length:
        // on a road from (0, 0) to (4, 0), an offset of 1 gives 0.25 and so (1, 0).
        const Vec2 at = from + (to - from) * (level_thorn_roads::fit(level, road).offset / length);
        out.push_back({named("roads", i, road.from + " - " + road.to),
                       around(at, plates.with_plate("thorn", box(level_geometry::kThornSize)))});
    }
    return out;
}

std::vector<Footprint> footprints(const LineLevelFile& level, const level_hud_area::PrefabReader& prefabs,
                                  const level_hud_area::SpriteSizes& sprites) {
    Plates plates(prefabs, sprites);
    std::vector<Footprint> out;
    // What has no place has been refused by the file's check.
    if (level.hero.at)
        out.push_back({"hero", around(*level.hero.at, plates.with_plate("hero", box({0.6f, 0.6f})))});
    for (std::size_t i = 0; i < level.items.size(); ++i) {
        const LineLevelItem& item = level.items[i];
        if (!item.at) continue;
        out.push_back({named("items", i, item.name),
                       around(*item.at, plates.with_plate(prefab_of(item), box(item.box_size())))});
    }
    for (std::size_t i = 0; i < level.lights.size(); ++i)
        if (level.lights[i].at)
            out.push_back({named("lights", i, level.lights[i].name),
                           around(*level.lights[i].at, box({kLightSize, kLightSize}))});
    for (std::size_t i = 0; i < level.marshal_points.size(); ++i)
        if (level.marshal_points[i].at)
            out.push_back({named("marshal_points", i, level.marshal_points[i].name),
                           around(*level.marshal_points[i].at, box({kMarshalPointSize, kMarshalPointSize}))});
    return out;
}

namespace {

// Counts the bytes that do not continue a UTF-8 character, those not of the form 10xxxxxx, so an
// accented letter stored in two bytes counts once.
std::size_t code_points(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Takes every character as character_size wide and lets the longest text stand for the list: ten
// characters at 0.25 give 2.5. An empty list gives 0.
float tutorial_text_width(const std::vector<std::string>& texts, float character_size) {
    std::size_t longest = 0;
    for (const std::string& text : texts) longest = std::max(longest, code_points(text));
    return static_cast<float>(longest) * character_size;
}

// Gives one rectangle per label, sized for its longest text, so a thing must be clear of the words
// of all steps at once.
std::vector<level_hud_area::HudRect> tutorial_text_area(const std::optional<LevelTutorial>& tutorial,
                                                        const level_hud_area::PrefabReader& prefabs) {
    std::vector<level_hud_area::HudRect> area;
    if (!tutorial) return area;
    const Json& guide = prefabs("guide");
    const std::pair<const char*, const std::vector<std::string>*> labels[] = {
        {"tiled", &tutorial->texts}, {"power", &tutorial->power_texts}};
    for (const auto& [name, texts] : labels) {
        // At a character size of 1 the width is the character count, so this skips a label whose
        // texts are missing or all empty.
        if (tutorial_text_width(*texts, 1.0f) == 0.0f) continue;
        for (const Json& child : guide.value("children", Json::array())) {
            if (child.value("name", "") != name) continue;
            const Json& at = child["transform"]["position"];
            const Vec2 centre{at.at(0).get<float>(), at.at(1).get<float>()};
            // Stands when the child has no TextLabel or its fields leave the size out.
            float size = 0.25f;
            for (const Json& c : child.value("components", Json::array()))
                if (c.value("type", "") == "TextLabel") size = c["fields"].value("character_size", size);
            // A little room around the words keeps their rim clear too.
            const Vec2 half{tutorial_text_width(*texts, size) * 0.5f + 0.15f, size * 0.5f + 0.15f};
            // Ten characters at 0.25 give a box 2.8 wide and 0.55 high. The empty last field, the
            // screen, makes refuse_if_under word its message for text rather than for the HUD.
            area.push_back(
                {"the tutorial's text guide/" + std::string(name), {centre - half, centre + half}, ""});
        }
    }
    return area;
}

namespace {

// Refuses `thing` for the first rectangle of `hud` it overlaps.
void refuse_if_under(const Footprint& thing, const std::vector<level_hud_area::HudRect>& hud,
                     std::string_view file) {
    for (const level_hud_area::HudRect& r : hud) {
        if (!overlap(thing.bounds, r.bounds)) continue;
        const std::string under =
            r.screen.empty() ? r.path : "the HUD's " + r.path + " on a " + r.screen + " screen";
        // Throws, so a thing under several rectangles is reported once, for the first in the list.
        level_checks::fail(
            file, thing.where,
            "lies under " + under + " (it covers x " + span(thing.bounds.min.x, thing.bounds.max.x) + ", y " +
                span(thing.bounds.min.y, thing.bounds.max.y) +
                (r.screen.empty() ? "; the text x " : "; the HUD x ") + span(r.bounds.min.x, r.bounds.max.x) +
                ", y " + span(r.bounds.min.y, r.bounds.max.y) + ")");
    }
}

}  // namespace

void check(const std::vector<Footprint>& things, const std::vector<level_hud_area::HudRect>& hud,
           std::string_view file, level_checks::Faults* faults) {
    for (const Footprint& thing : things) {
        // Each thing has its own guard: with `faults`, a refused one adds its fault and the next
        // is still checked, in the order of `things`. Without, the first refusal leaves the loop.
        level_checks::guarded(faults, [&] { refuse_if_under(thing, hud, file); });
    }
}

}  // namespace Quillon::level_clear_of_hud
