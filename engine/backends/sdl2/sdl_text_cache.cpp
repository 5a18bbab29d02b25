/*
 * Finds a font with Chinese glyphs and keeps laid-out texts as SDL textures. Each text is reduced
 * to a key; the block comes from the stored entries, else from pixels prepared ahead, else from
 * rasterising on the spot. Textures are shared by texts that differ only in scale or overall
 * alpha, so those two values are filled in per request. Ending a frame discards unused prepared
 * pixels and evicts old textures, so prepared texts must be provided before the frame that draws
 * them.
 */
#include "engine/backends/sdl2/sdl_text_cache.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace engine {

namespace {

constexpr const char* kKnownFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Fontconfig returns its nearest match even when that font lacks the language, so the glyphs
// themselves are checked. Two sample characters stand for the rest; U+5E7F is a simplified form.
bool has_chinese(FcPattern* font) {
    FcCharSet* chars = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch &&
           FcCharSetHasChar(chars, 0x4E2D) && FcCharSetHasChar(chars, 0x5E7F);
}

}  // namespace

std::optional<std::filesystem::path> find_cjk_font() {
    if (const char* chosen = std::getenv("QUILLON_FONT"); chosen != nullptr && *chosen != '\0') {
        // A chosen path that does not exist is passed over silently, and the search goes on below.
        if (std::filesystem::exists(chosen)) return std::filesystem::path(chosen);
    }
    // The font fontconfig is asked for first, where its package puts it:
    // starting fontconfig (reading its settings and caches) is a good part
    // of the window's start-up, and would find this very file.
    if (std::filesystem::exists(kKnownFontFile)) return std::filesystem::path(kKnownFontFile);
    std::optional<std::filesystem::path> found;
    if (FcInit()) {
        for (const char* name : {"WenQuanYi Micro Hei:lang=zh-cn", ":lang=zh-cn"}) {
            FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
            // Fontconfig expects both substitutions to be applied to a pattern before it is
            // matched.
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcChar8* file = nullptr;
            if (match != nullptr && has_chinese(match) &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                found = std::filesystem::path(reinterpret_cast<const char*>(file));
            if (match != nullptr) FcPatternDestroy(match);
            FcPatternDestroy(pattern);
            if (found) break;
        }
        // Found before anything else draws: whoever needs fontconfig later starts it afresh.
        FcFini();
    }
    return found;
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path font_file)
    : renderer_(renderer), font_file_(std::move(font_file)) {}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.block.texture);
}

void SdlTextCache::provide(std::unique_ptr<SdlTextRasterizer> rasterizer, PreparedTexts texts) {
    // A rasteriser already in place is kept, and the one passed in is then destroyed on return.
    if (rasterizer && !rasterizer_) rasterizer_ = std::move(rasterizer);
    for (auto& [key, pixels] : texts) prepared_.insert_or_assign(key, std::move(pixels));
}

SdlTextCache::Block SdlTextCache::block(const DrawText& text) {
    const std::optional<TextRaster> raster = text_raster(text);
    if (!raster) return {};
    auto it = entries_.find(raster->key);
    if (it == entries_.end()) {
        // Prepared pixels are moved out and their entry erased, as the texture replaces them from
        // here on.
        TextPixels pixels;
        if (auto ready = prepared_.find(raster->key); ready != prepared_.end()) {
            pixels = std::move(ready->second);
            prepared_.erase(ready);
        } else {
            // Opening the font can throw; nothing has been added to the entries by then, so a
            // later call starts over.
            if (!rasterizer_) rasterizer_ = std::make_unique<SdlTextRasterizer>(font_file_);
            pixels = rasterizer_->rasterize(text, *raster);
        }
        it = entries_.emplace(raster->key, Entry{texture_of(pixels), frame_}).first;
    }
    it->second.last_used = frame_;
    // Scale and alpha go on a copy because the entry is shared. Texts at 20.4 and 19.8 pixels can
    // both use the 20 pixel texture, with scales 1.02 and 0.99.
    Block block = it->second.block;
    block.scale = raster->scale;
    block.alpha = raster->shared_alpha;
    return block;
}

SdlTextCache::Block SdlTextCache::texture_of(const TextPixels& pixels) {
    Block block;
    const ArgbImage& image = pixels.image;
    // An empty image yields a null texture, which the caller stores like any other, so it is not
    // rasterised again while in use.
    if (image.width <= 0 || image.height <= 0) return block;
    block.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      image.width, image.height);
    if (block.texture == nullptr) return block;
    SDL_UpdateTexture(block.texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
    block.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    block.offset = pixels.offset;
    return block;
}

void SdlTextCache::end_frame() {
    ++frame_;
    prepared_.clear();  // a first frame's texts that were not drawn after all
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The comparison is strict: a block goes at the 121st frame end after its last use.
        if (frame_ - it->second.last_used > kKeepFrames) {
            SDL_DestroyTexture(it->second.block.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
