/*
 * Draws styled text into plain ARGB pixel images, using SDL surfaces and no renderer. A text is
 * first reduced to a whole pixel size, a scale, a shared alpha and a key that identifies the
 * resulting picture. Rasterising then lays the text out at that size and composites an optional
 * outline and the glyphs onto one canvas; it must be given the values derived from the same text.
 * A whole draw list can be done ahead, once per distinct key. The open font carries its current
 * size and outline as state, so one rasteriser must not be used from two threads at once.
 */
#include "engine/backends/sdl2/sdl_text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/render/text_layout.h"

namespace engine {

namespace {

// Sizes outside this range are drawn at the nearest limit and the scale makes up the rest: 200
// pixels becomes 160 with scale 1.25.
constexpr int kMinTextPixels = 4;
constexpr int kMaxTextPixels = 160;
// Only the colour is used for the rim; its alpha is taken from the run being drawn.
constexpr SDL_Color kOutlineColor{40, 26, 18, 255};

// Straight-alpha "over" of `top` onto `base` at (x, y); both ARGB8888.
void composite(SDL_Surface* base, const SDL_Surface* top, int x, int y) {
    for (int ty = 0; ty < top->h; ++ty) {
        const int by = y + ty;
        // Parts of the glyph picture that fall outside the canvas are clipped, here by row and
        // below by column.
        if (by < 0 || by >= base->h) continue;
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(top->pixels) + static_cast<std::ptrdiff_t>(ty) * top->pitch);
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(base->pixels) +
                                                     static_cast<std::ptrdiff_t>(by) * base->pitch);
        for (int tx = 0; tx < top->w; ++tx) {
            const int bx = x + tx;
            if (bx < 0 || bx >= base->w) continue;
            const std::uint32_t s = src[tx];
            const float sa = static_cast<float>(s >> 24) / 255.0f;
            // Skipping transparent source pixels also keeps the resulting alpha, a divisor below,
            // above zero.
            if (sa <= 0.0f) continue;
            const std::uint32_t d = dst[bx];
            const float da = static_cast<float>(d >> 24) / 255.0f;
            // With sa and da both 0.5 the result's alpha is 0.75; a source channel of 255 over 0
            // becomes 127.5 / 0.75 = 170.
            const float oa = sa + da * (1.0f - sa);
            auto channel = [&](int shift) {
                const float sc = static_cast<float>((s >> shift) & 0xff);
                const float dc = static_cast<float>((d >> shift) & 0xff);
                return static_cast<std::uint32_t>(std::lround((sc * sa + dc * da * (1.0f - sa)) / oa)) & 0xff;
            };
            dst[bx] = (static_cast<std::uint32_t>(std::lround(oa * 255.0f)) << 24) | (channel(16) << 16) |
                      (channel(8) << 8) | channel(0);
        }
    }
}

}  // namespace

std::optional<TextRaster> text_raster(const DrawText& text) {
    float shared_alpha = 0.0f;
    // The strongest alpha among the runs is factored out; a run without a colour counts with the
    // default one. A text with no runs leaves it at 0 and is rejected below.
    for (const TextRun& run : text.runs) shared_alpha = std::max(shared_alpha, run.color.value_or(Color{}).a);
    // The negated comparison rejects a NaN size along with tiny ones.
    if (shared_alpha <= 0.0f || !(text.font_pixels > 0.5f)) return std::nullopt;
    TextRaster raster;
    raster.pixels =
        std::clamp(static_cast<int>(std::lround(text.font_pixels)), kMinTextPixels, kMaxTextPixels);
    raster.scale = text.font_pixels / static_cast<float>(raster.pixels);
    raster.shared_alpha = shared_alpha;
    std::string& key = raster.key;
    // The box enters the key in raster pixels, the units the layout uses: a box 204 wide at font
    // size 20.4 is keyed as 200.
    key = std::to_string(raster.pixels) + '|' + std::to_string(std::lround(text.box_size.x / raster.scale)) +
          '|' + std::to_string(std::lround(text.box_size.y / raster.scale)) + '|' + (text.wrap ? 'w' : '-') +
          (text.outline ? 'o' : '-') + std::to_string(static_cast<int>(text.alignment));
    for (const TextRun& run : text.runs) {
        const Color c = run.color.value_or(Color{});
        char colour[16];
        // Alpha is keyed relative to the shared one, so runs at 0.5 and 0.25 keep their key when
        // the text fades to 0.2 and 0.1. Two separators and eight hex digits fit the buffer with
        // the terminator.
        std::snprintf(colour, sizeof colour, "|%02x%02x%02x%02x|", channel_byte(c.r), channel_byte(c.g),
                      channel_byte(c.b), channel_byte(c.a / shared_alpha));
        key += colour;
        key += run.text;
    }
    return raster;
}

SdlTextRasterizer::SdlTextRasterizer(const std::filesystem::path& font_file) {
    // Counted: every rasteriser's TTF_Quit ends only its own start.
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    // This must match the size the font is opened with, because rasterize() changes the size only
    // when the two differ.
    font_pixels_ = 32;
    font_ = TTF_OpenFontIndex(font_file.c_str(), font_pixels_, 0);
    if (font_ == nullptr) {
        // The message is copied before SDL_ttf is shut down. The destructor does not run when a
        // constructor throws, so the start above has to be undone here.
        const std::string why = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("cannot open the font " + font_file.string() + ": " + why);
    }
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
}

SdlTextRasterizer::~SdlTextRasterizer() {
    // The font must be closed while SDL_ttf is still running.
    TTF_CloseFont(font_);
    TTF_Quit();
}

TextPixels SdlTextRasterizer::rasterize(const DrawText& text, const TextRaster& raster) {
    const int pixels = raster.pixels;
    if (pixels != font_pixels_) {
        TTF_SetFontSize(font_, pixels);
        font_pixels_ = pixels;
    }
    const float scale = raster.scale;
    std::vector<TextRun> runs = text.runs;
    for (TextRun& run : runs) {
        Color c = run.color.value_or(Color{});
        // The strongest run becomes fully opaque here; the shared alpha is multiplied back in when
        // the block is drawn. text_raster() guarantees that it is above zero.
        c.a /= raster.shared_alpha;
        run.color = c;
    }
    const MeasureText measure = [this](std::string_view s) {
        int w = 0, h = 0;
        // SDL_ttf needs a terminated string, which a view does not promise, hence the copy.
        TTF_SizeUTF8(font_, std::string(s).c_str(), &w, &h);
        return static_cast<float>(w);
    };
    const float line_height = static_cast<float>(TTF_FontLineSkip(font_));
    const TextBlock laid =
        lay_out_text(runs, text.box_size * (1.0f / scale), text.wrap, text.alignment, line_height, measure);
    // At 32 pixels the rim is 3 and the margin 3 + 5 = 8; the minimums keep both visible at small
    // sizes.
    const int rim = text.outline ? std::max(1, pixels / 9) : 0;
    // Room for glyphs that reach past their advance (italic overhangs, the last letter's side).
    const int margin = rim + std::max(2, pixels / 6);
    if (laid.size.x <= 0.0f || laid.size.y <= 0.0f) return {};
    // A segment drawn whole can come out wider than its words measured one by
    // one (kerning across them, rounding), which would cut its last letter.
    float drawn_width = laid.size.x;
    for (const TextLine& line : laid.lines)
        for (const TextSegment& segment : line.segments)
            drawn_width = std::max(drawn_width, segment.x + measure(segment.text));
    const int width = static_cast<int>(std::ceil(drawn_width)) + 2 * margin;
    const int height = static_cast<int>(std::ceil(laid.size.y)) + 2 * margin;

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas == nullptr) return {};
    // The canvas starts fully transparent, so the first glyphs composited onto it keep their own
    // colour and alpha.
    SDL_FillRect(canvas, nullptr, 0);
    auto draw_pass = [&](bool rim_pass) {
        // The outline is a setting of the font, so each pass sets its own.
        TTF_SetFontOutline(font_, rim_pass ? rim : 0);
        for (std::size_t i = 0; i < laid.lines.size(); ++i) {
            for (const TextSegment& segment : laid.lines[i].segments) {
                if (segment.text.empty()) continue;
                SDL_Color colour{channel_byte(segment.color.r), channel_byte(segment.color.g),
                                 channel_byte(segment.color.b), channel_byte(segment.color.a)};
                if (rim_pass) colour = {kOutlineColor.r, kOutlineColor.g, kOutlineColor.b, colour.a};
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font_, segment.text.c_str(), colour);
                if (glyphs == nullptr) continue;
                SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(glyphs);
                if (argb == nullptr) continue;
                // The outlined glyphs are larger by the rim on every side.
                const int shift = rim_pass ? margin - rim : margin;
                composite(canvas, argb, static_cast<int>(std::lround(segment.x)) + shift,
                          static_cast<int>(std::lround(line_height * static_cast<float>(i))) + shift);
                SDL_FreeSurface(argb);
            }
        }
    };
    // The rim is drawn for the whole text before any fill, so no outline covers a neighbouring
    // letter.
    if (rim > 0) draw_pass(true);
    draw_pass(false);
    TTF_SetFontOutline(font_, 0);

    TextPixels out;
    out.image.width = width;
    out.image.height = height;
    out.image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Copied row by row because a surface's rows may be padded, while the image's are packed.
    for (int y = 0; y < height; ++y)
        std::memcpy(
            out.image.pixels.data() + static_cast<std::ptrdiff_t>(y) * width,
            static_cast<const std::uint8_t*>(canvas->pixels) + static_cast<std::ptrdiff_t>(y) * canvas->pitch,
            static_cast<std::size_t>(width) * 4);
    // The picture begins one margin before the text on both axes, so the offset moves back by that
    // much to keep the letters in place.
    out.offset = laid.offset - Vec2{static_cast<float>(margin), static_cast<float>(margin)};
    SDL_FreeSurface(canvas);
    return out;
}

PreparedTexts rasterize_texts(SdlTextRasterizer& rasterizer, const DrawList& list) {
    PreparedTexts prepared;
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawKind::text) continue;
        const std::optional<TextRaster> raster = text_raster(item.text);
        if (!raster) continue;
        // Texts with equal keys give the same picture, so the first one stands for all. The linear
        // search keeps the results in drawing order.
        const bool seen = std::any_of(prepared.begin(), prepared.end(),
                                      [&](const auto& p) { return p.first == raster->key; });
        if (!seen) prepared.emplace_back(raster->key, rasterizer.rasterize(item.text, *raster));
    }
    return prepared;
}

}  // namespace engine
