/*
 * Finds a sprite's picture on the atlas pages and keeps the pages in use as SDL textures. The
 * index, read once from atlas.json, maps a sprite name and a wanted pixel size to a region of a
 * page. A page becomes a texture when a picture on it is first asked for, from pixels handed in by
 * provide or else from its file. end_frame, called once after each painted frame, advances the
 * frame count and drops textures that have gone unused too long.
 */
#include "engine/backends/sdl2/sdl_sprite_atlas.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

std::shared_ptr<const SpriteAtlasIndex> SpriteAtlasIndex::load(const std::filesystem::path& folder) {
    const std::filesystem::path index_file = folder / "atlas.json";
    std::ifstream in(index_file);
    if (!in)
        throw std::runtime_error("no sprite atlas at " + index_file.string() +
                                 " (the build makes it: cmake --build the build folder)");
    auto made = std::make_shared<SpriteAtlasIndex>();
    try {
        const nlohmann::json index = nlohmann::json::parse(in);
        // Pages are read before sprites, because each region's page number is checked against
        // their count.
        for (const nlohmann::json& page : index.at("pages"))
            made->pages_.push_back({folder / page.at("file").get<std::string>(), page.at("width").get<int>(),
                                    page.at("height").get<int>()});
        for (const auto& [name, entry] : index.at("sprites").items()) {
            Sprite sprite;
            sprite.size = {entry.at("size").at(0).get<float>(), entry.at("size").at(1).get<float>()};
            for (const nlohmann::json& r : entry.at("regions")) {
                Region region{
                    r.at(0).get<float>(),
                    r.at(1).get<int>(),
                    {r.at(2).get<int>(), r.at(3).get<int>(), r.at(4).get<int>(), r.at(5).get<int>()}};
                // Later code indexes the page list with this number unchecked, so a bad one must
                // stop the load here. The throw is caught below and reported with the index file's
                // name.
                if (region.page < 0 || region.page >= static_cast<int>(made->pages_.size()))
                    throw std::runtime_error("sprite \"" + name + "\" names page " +
                                             std::to_string(region.page));
                sprite.regions.push_back(region);
            }
            // choose takes the first region that is large enough, which is the smallest such one
            // only in ascending order of scale.
            std::sort(sprite.regions.begin(), sprite.regions.end(),
                      [](const Region& a, const Region& b) { return a.scale < b.scale; });
            // A sprite without regions is left out, so choose can rely on back() being there.
            if (!sprite.regions.empty()) made->sprites_.emplace(name, std::move(sprite));
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(index_file.string() + " is broken: " + e.what());
    }
    return made;
}

// Returns a pointer into the index, valid as long as the index lives, or null for an unknown name.
const SpriteAtlasIndex::Region* SpriteAtlasIndex::choose(std::string_view sprite, Vec2 pixels) const {
    auto it = sprites_.find(sprite);
    if (it == sprites_.end()) return nullptr;
    const Sprite& s = it->second;
    // The axis that needs more enlarging decides: a 100 x 50 sprite wanted at 150 x 100 pixels
    // asks for max(1.5, 2.0) = 2.0. The floor of 1 keeps a zero size from dividing by zero.
    const float asked = std::max(pixels.x / std::max(s.size.x, 1.0f), pixels.y / std::max(s.size.y, 1.0f));
    const auto region = std::find_if(s.regions.begin(), s.regions.end(),
                                     [&](const Region& r) { return r.scale * kUpscaleAllowed >= asked; });
    // When even the largest region is too small, it is used all the same and stretched further.
    return region != s.regions.end() ? &*region : &s.regions.back();
}

// Makes the same choice as picture does for the same name and size, so the pages found are the
// ones painting the list will need. Each page is listed once, in order of first use.
std::vector<int> SpriteAtlasIndex::pages_for(const DrawList& list) const {
    std::vector<int> pages;
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawKind::sprite) continue;
        if (const Region* region = choose(item.sprite, item.raster_size);
            region != nullptr && std::find(pages.begin(), pages.end(), region->page) == pages.end())
            pages.push_back(region->page);
    }
    return pages;
}

// Needs no renderer, so pages can be decoded before there is one and then given to provide.
// Numbers out of range are skipped.
std::vector<std::pair<int, ArgbImage>> decode_atlas_pages(const SpriteAtlasIndex& index,
                                                          const std::vector<int>& pages) {
    std::vector<std::pair<int, ArgbImage>> decoded;
    for (int page : pages) {
        if (page < 0 || page >= static_cast<int>(index.pages().size())) continue;
        const SpriteAtlasIndex::Page& p = index.pages()[static_cast<std::size_t>(page)];
        ArgbImage image;
        // A page that fails to decode is just left out; page_texture then reads the file itself
        // and logs the reason.
        if (read_zstd_pixels(p.file, p.width, p.height, image).empty())
            decoded.emplace_back(page, std::move(image));
    }
    return decoded;
}

// The page slots are sized through the member index_, since the parameter has been moved from by
// then; index_ must therefore be declared before pages_. The index must not be null.
SdlSpriteAtlas::SdlSpriteAtlas(SDL_Renderer* renderer, std::shared_ptr<const SpriteAtlasIndex> index,
                               Log& log)
    : renderer_(renderer), index_(std::move(index)), log_(log), pages_(index_->pages().size()) {}

SdlSpriteAtlas::~SdlSpriteAtlas() {
    for (Page& page : pages_)
        if (page.texture != nullptr) SDL_DestroyTexture(page.texture);
}

std::size_t SdlSpriteAtlas::decoded_pages() const {
    return static_cast<std::size_t>(
        std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != nullptr; }));
}

void SdlSpriteAtlas::provide(int page, ArgbImage pixels) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return;
    Page& p = pages_[static_cast<std::size_t>(page)];
    // Pixels for a page that already has its texture are dropped. Others wait here until
    // page_texture takes them.
    if (p.texture == nullptr) p.provided = std::move(pixels);
}

SDL_Texture* SdlSpriteAtlas::page_texture(int index) {
    Page& page = pages_[static_cast<std::size_t>(index)];
    // Marked on every request, also when the texture exists already, since end_frame judges a
    // page's age by it.
    page.last_used = frame_;
    // A broken page returns null at once, so a failing file is neither read nor logged again every
    // frame.
    if (page.texture != nullptr || page.broken) return page.texture;
    const SpriteAtlasIndex::Page& file = index_->pages()[static_cast<std::size_t>(index)];
    // The pixels are moved out and the slot emptied, so the memory is freed when this call ends. A
    // page dropped later is read from its file again.
    ArgbImage image = std::move(page.provided);
    page.provided = {};
    std::string failed;
    if (image.pixels.empty()) failed = read_zstd_pixels(file.file, file.width, file.height, image);
    if (failed.empty()) {
        page.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         image.width, image.height);
        if (page.texture == nullptr) failed = SDL_GetError();
    }
    if (!failed.empty()) {
        log_.warning("sprite atlas page " + file.file.string() + ": " + failed);
        page.broken = true;
        return nullptr;
    }
    // The pitch is in bytes, four for each pixel, with no padding between rows.
    SDL_UpdateTexture(page.texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    return page.texture;
}

AtlasPicture SdlSpriteAtlas::picture(std::string_view sprite, Vec2 pixels) {
    const SpriteAtlasIndex::Region* region = index_->choose(sprite, pixels);
    if (region == nullptr) {
        // emplace reports whether the name is new, so each missing sprite is logged once, not
        // every frame.
        if (missing_.emplace(sprite).second)
            log_.warning("sprite \"" + std::string(sprite) + "\" is not in the sprite atlas");
        return {};
    }
    const SpriteAtlasIndex::Page& page = index_->pages()[static_cast<std::size_t>(region->page)];
    AtlasPicture out;
    // This may be null for a broken page while the rectangle and page size are still filled in, so
    // callers must check the texture.
    out.texture = page_texture(region->page);
    out.rect = region->rect;
    out.page_size = {static_cast<float>(page.width), static_cast<float>(page.height)};
    return out;
}

void SdlSpriteAtlas::end_frame() {
    ++frame_;
    for (Page& page : pages_) {
        // The count has just gone up, so a page used in the frame now ending has an age of 1. Only
        // an age above kKeepFrames drops the texture.
        if (page.texture != nullptr && frame_ - page.last_used > kKeepFrames) {
            SDL_DestroyTexture(page.texture);
            page.texture = nullptr;
        }
    }
}

}  // namespace engine
