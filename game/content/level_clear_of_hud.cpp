#include "game/content/level_clear_of_hud.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/content/level_checks.h"
#include "game/content/level_geometry.h"

namespace Quillon::level_clear_of_hud {
namespace {

using engine::Bounds;
using engine::Vec2;
using engine::json::Json;

// A tower's base and its archers, around the tower's place.
constexpr Bounds kTowerReach{{-0.75f, -0.9f}, {0.75f, 1.25f}};
constexpr float kLightSize = 0.7f;
constexpr float kMarshalPointSize = 0.6f;

Bounds around(Vec2 at, Bounds local) {
    return {at + local.min, at + local.max};
}

Bounds box(Vec2 size) {
    return {size * -0.5f, size * 0.5f};
}

Bounds joined(Bounds a, Bounds b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

// The power plates above the things, where their prefabs put them (the
// child "plate") and as large as their pictures.
class Plates {
  public:
    Plates(const level_hud_area::PrefabReader& prefabs, const level_hud_area::SpriteSizes& sprites)
        : prefabs_(prefabs), sprites_(sprites) {}

    // The thing's own box joined with its plate, if its prefab has one.
    Bounds with_plate(const std::string& prefab, Bounds own) {
        auto [it, added] = plates_.try_emplace(prefab);
        if (added) it->second = plate_of(prefabs_(prefab));
        return it->second ? joined(own, *it->second) : own;
    }

  private:
    std::optional<Bounds> plate_of(const Json& prefab) const {
        if (!prefab.contains("children")) return std::nullopt;
        for (const Json& child : prefab["children"]) {
            if (child.value("name", "") != "plate") continue;
            // Where the scene builder puts it: the origin without a position.
            const Json& transform = child.value("transform", Json::object());
            const Json& at = transform.value("position", Json::array({0.0f, 0.0f}));
            const Vec2 centre{at.at(0).get<float>(), at.at(1).get<float>()};
            std::optional<Vec2> size;
            for (const Json& c : child.value("components", Json::array()))
                if (c.value("type", "") == "SpriteRenderer")
                    size = sprites_(c.value("fields", Json::object()).value("sprite", ""));
            const Vec2 half = size.value_or(Vec2{}) * 0.5f;
            return Bounds{centre - half, centre + half};
        }
        return std::nullopt;
    }

    const level_hud_area::PrefabReader& prefabs_;
    const level_hud_area::SpriteSizes& sprites_;
    std::map<std::string, std::optional<Bounds>> plates_;
};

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

std::string span(float from, float to) {
    const auto rounded = [](float v) { return level_checks::number_text(std::round(v * 100.0f) / 100.0f); };
    return rounded(from) + " to " + rounded(to);
}

bool overlap(const Bounds& a, const Bounds& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

std::vector<Footprint> footprints(const LevelFile& level, const level_hud_area::PrefabReader& prefabs,
                                  const level_hud_area::SpriteSizes& sprites) {
    Plates plates(prefabs, sprites);
    const Bounds platform = box(level_geometry::kCheckPointSize);
    std::vector<Footprint> out;
    for (std::size_t i = 0; i < level.checkpoints.size(); ++i) {
        const LevelCheckPoint& p = level.checkpoints[i];
        Bounds reach = platform;
        if (const char* prefab = prefab_of(p)) reach = plates.with_plate(prefab, platform);
        if (p.name == level.hero.start) reach = plates.with_plate("hero", reach);
        out.push_back({named("checkpoints", i, p.name), around(*p.at, reach)});
    }
    for (std::size_t i = 0; i < level.towers.size(); ++i)
        out.push_back({named("towers", i, level.towers[i].name), around(*level.towers[i].at, kTowerReach)});
    return out;
}

std::vector<Footprint> footprints(const LineLevelFile& level, const level_hud_area::PrefabReader& prefabs,
                                  const level_hud_area::SpriteSizes& sprites) {
    Plates plates(prefabs, sprites);
    std::vector<Footprint> out;
    out.push_back({"hero", around(*level.hero.at, plates.with_plate("hero", box({0.6f, 0.6f})))});
    for (std::size_t i = 0; i < level.items.size(); ++i) {
        const LineLevelItem& item = level.items[i];
        out.push_back({named("items", i, item.name),
                       around(*item.at, plates.with_plate(prefab_of(item), box(item.box_size())))});
    }
    for (std::size_t i = 0; i < level.lights.size(); ++i)
        out.push_back({named("lights", i, level.lights[i].name),
                       around(*level.lights[i].at, box({kLightSize, kLightSize}))});
    for (std::size_t i = 0; i < level.marshal_points.size(); ++i)
        out.push_back({named("marshal_points", i, level.marshal_points[i].name),
                       around(*level.marshal_points[i].at, box({kMarshalPointSize, kMarshalPointSize}))});
    return out;
}

void check(const std::vector<Footprint>& things, const std::vector<level_hud_area::HudRect>& hud,
           std::string_view file) {
    for (const Footprint& thing : things) {
        for (const level_hud_area::HudRect& r : hud) {
            if (!overlap(thing.bounds, r.bounds)) continue;
            level_checks::fail(file, thing.where,
                               "lies under the HUD's " + r.path + " on a " + r.screen +
                                   " screen (it covers x " + span(thing.bounds.min.x, thing.bounds.max.x) +
                                   ", y " + span(thing.bounds.min.y, thing.bounds.max.y) + "; the HUD x " +
                                   span(r.bounds.min.x, r.bounds.max.x) + ", y " +
                                   span(r.bounds.min.y, r.bounds.max.y) + ")");
        }
    }
}

}  // namespace Quillon::level_clear_of_hud
