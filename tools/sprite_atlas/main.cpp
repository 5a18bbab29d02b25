// sprite-atlas: rasterises every SVG under a sprite folder into texture
// atlases at the scales the desktop window draws them at, and writes the
// pages (zstd-packed pixels) with an index the SDL backend reads (docs/art.md).

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backends/sdl2/image_files.h"
#include "tools/sprite_atlas/shelf_packer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// What the settings file decides: the scales to draw at, the area above which a picture gets its
// own page, and the name prefixes shown larger.
struct Settings {
    std::vector<double> scales;
    double own_page_texels = 200000.0;
    std::map<std::string, double> larger;  // name prefix -> how much larger than native it is shown

    // The longest prefix of `name` listed, else 1.
    double larger_for(const std::string& name) const {
        // With "a" at 1.5 and "a/b" at 2, the name "a/bc" gets 2. The >= lets an empty prefix, of
        // length 0, match as a default for all names.
        double found = 1.0;
        std::size_t longest = 0;
        for (const auto& [prefix, factor] : larger)
            if (name.starts_with(prefix) && prefix.size() >= longest) longest = prefix.size(), found = factor;
        return found;
    }
};

// Problems with the file surface as exceptions, which main() turns into a message and exit status
// 1. Only "scales" is required; the other keys keep their defaults when absent.
Settings read_settings(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    const Json json = Json::parse(in);
    Settings settings;
    for (const Json& s : json.at("scales")) settings.scales.push_back(s.get<double>());
    // An empty list would give the sprites no pictures at all, so it is refused here.
    if (settings.scales.empty()) throw std::runtime_error(file.string() + ": no scales");
    settings.own_page_texels = json.value("own_page_texels", settings.own_page_texels);
    if (json.contains("larger"))
        for (const auto& [prefix, factor] : json.at("larger").items()) settings.larger[prefix] = factor;
    return settings;
}

// One SVG with its parsed document and its native size in pixels. The handle is a counted
// reference that make_atlas() releases after the last picture is drawn; copying a Sprite does not
// add a reference.
struct Sprite {
    std::string name;
    fs::path file;
    RsvgHandle* handle = nullptr;
    double width = 0.0, height = 0.0;
};

// One picture of a sprite at one scale, and where it goes.
struct Region {
    // Index into the sorted sprite list, which must therefore keep its order once regions exist.
    std::size_t sprite = 0;
    double scale = 1.0;
    int width = 0, height = 0;
    // Regions with the same group are packed together, and the group also names their page files.
    std::string group;
    int page = 0;  // index into the written pages
    // The top left texel of the picture itself; the padding lies outside it.
    int x = 0, y = 0;
};

std::vector<Sprite> read_sprites(const fs::path& folder) {
    std::vector<Sprite> sprites;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        // The path below the folder without its extension, with forward slashes on any platform:
        // ui/button.svg becomes "ui/button". make_atlas() relies on the slash to find the folder,
        // and the index uses the name as its key.
        std::string name = fs::relative(entry.path(), folder).replace_extension().generic_string();
        sprites.push_back({std::move(name), entry.path()});
    }
    // Directory iteration has no fixed order, so sorting keeps the packing and the index the same
    // from run to run.
    std::sort(sprites.begin(), sprites.end(),
              [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
    for (Sprite& sprite : sprites) {
        GError* error = nullptr;
        sprite.handle = rsvg_handle_new_from_file(sprite.file.c_str(), &error);
        if (sprite.handle == nullptr) {
            const std::string why = error != nullptr ? error->message : "unreadable";
            if (error != nullptr) g_error_free(error);
            throw std::runtime_error(sprite.file.string() + ": " + why);
        }
        // Sizes of zero or less are refused as well, because rasterise() divides by them.
        if (!rsvg_handle_get_intrinsic_size_in_pixels(sprite.handle, &sprite.width, &sprite.height) ||
            sprite.width <= 0.0 || sprite.height <= 0.0)
            throw std::runtime_error(sprite.file.string() + " has no width and height in pixels");
    }
    return sprites;
}

// %g drops trailing zeros, so 2.0 gives "2" and 1.5 gives "1.5", which keeps the page names short.
std::string scale_text(double scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

// The scales a sprite is rasterised at: every scale of the settings, and,
// for a sprite shown larger than its native size, each of them that much larger.
std::vector<double> scales_of(const Sprite& sprite, const Settings& settings) {
    // The set sorts the scales and drops equal ones; the thinning below compares neighbours and
    // needs them ascending.
    std::set<double> scales(settings.scales.begin(), settings.scales.end());
    const double larger = settings.larger_for(sprite.name);
    if (larger > 1.0)
        for (double s : settings.scales) scales.insert(s * larger);
    // Of two scales within a tenth of each other the larger serves for both.
    std::vector<double> kept;
    // A scale is dropped when the next one is at most a tenth larger. 1, 1.05 and 2 leave 1.05 and
    // 2. Closeness chains: 1, 1.08 and 1.16 leave only 1.16. The largest scale has no successor
    // and is kept.
    for (auto it = scales.begin(); it != scales.end(); ++it) {
        const auto next = std::next(it);
        if (next == scales.end() || *next > *it * 1.1) kept.push_back(*it);
    }
    return kept;
}

// The picture at `width` x `height`, straight alpha. Cairo keeps colours
// premultiplied; SDL's blending wants them straight.
std::vector<std::uint32_t> rasterise(const Sprite& sprite, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Each axis has its own factor, because the target size was rounded to whole texels. A sprite
    // 10.5 wide at scale 1 gets 11 texels and is stretched by 11 / 10.5, so it fills the picture
    // to its edge.
    cairo_scale(cr, width / sprite.width, height / sprite.height);
    const RsvgRectangle viewport{0.0, 0.0, sprite.width, sprite.height};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(sprite.handle, cr, &viewport, &error);
    // The message is copied before the error that owns it is freed.
    const std::string why = error != nullptr ? error->message : "";
    if (error != nullptr) g_error_free(error);
    cairo_destroy(cr);
    // Cairo requires a flush before the surface's memory is read directly.
    cairo_surface_flush(surface);
    if (!drawn) {
        cairo_surface_destroy(surface);
        throw std::runtime_error(sprite.file.string() + " cannot be drawn: " + why);
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The stride is in bytes and may be longer than a row of pixels, so rows are found through it
    // and not through the width.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x], a = p >> 24;
            std::uint32_t out = p;
            // Alpha 0 would divide by zero below. Writing a plain 0 also gives bleed_colours() its
            // mark for an empty texel.
            if (a == 0) {
                out = 0;
            } else if (a < 255) {
                // Undoes the premultiplication, with a / 2 added to round to nearest: a stored 64
                // at alpha 128 gives (16320 + 64) / 128 = 128. The cap at 255 keeps a channel from
                // spilling into the one above it.
                auto straight = [a](std::uint32_t c) {
                    return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
                };
                out = (a << 24) | (straight((p >> 16) & 0xff) << 16) | (straight((p >> 8) & 0xff) << 8) |
                      straight(p & 0xff);
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = out;
        }
    }
    cairo_surface_destroy(surface);
    return pixels;
}

// Gives fully transparent texels next to the picture the colour of their
// visible neighbours (still transparent): filtering at the picture's edge
// then mixes in its own colour, not black.
void bleed_colours(std::vector<std::uint32_t>& pixels, int width, int height, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass reads a copy, so colour moves exactly one texel outward per pass. Reading the
        // array being written would smear it along the scan direction.
        const std::vector<std::uint32_t> before = pixels;
        auto at = [&](int x, int y) {
            return before[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)];
        };
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Only texels that are wholly 0 are filled. Visible ones and those coloured by an
                // earlier pass stay as they are.
                if ((at(x, y) >> 24) != 0 || (at(x, y) & 0xffffff) != 0) continue;
                std::uint32_t r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const std::uint32_t q = at(nx, ny);
                        // Empty neighbours are left out of the average, or they would darken it.
                        // Visible black still counts, since its alpha is not 0.
                        if ((q >> 24) == 0 && (q & 0xffffff) == 0) continue;
                        r += (q >> 16) & 0xff, g += (q >> 8) & 0xff, b += q & 0xff, ++n;
                    }
                }
                // The plain average of the neighbours that have a colour: reds of 200 and 100 give
                // 150. The alpha byte stays 0, so the texel remains invisible.
                if (n > 0)
                    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
            }
        }
    }
}

// Copies the picture into its page and repeats its edge texels over the
// padding: filtering at the edge reads what a lone texture clamped to its
// edge would, and tiles repeated side by side meet as before.
void place(std::vector<std::uint32_t>& page, int page_width, int page_height,
           const std::vector<std::uint32_t>& picture, const Region& r, int padding) {
    // Runs over the padding as well and clamps the source position. A picture 3 texels wide with
    // padding 2 reads columns 0, 0, 0, 1, 2, 2, 2. Padding that would fall off the page is
    // skipped.
    for (int y = -padding; y < r.height + padding; ++y) {
        const int py = r.y + y;
        if (py < 0 || py >= page_height) continue;
        const int sy = std::clamp(y, 0, r.height - 1);
        for (int x = -padding; x < r.width + padding; ++x) {
            const int px = r.x + x;
            if (px < 0 || px >= page_width) continue;
            const int sx = std::clamp(x, 0, r.width - 1);
            page[static_cast<std::size_t>(py) * static_cast<std::size_t>(page_width) +
                 static_cast<std::size_t>(px)] =
                picture[static_cast<std::size_t>(sy) * static_cast<std::size_t>(r.width) +
                        static_cast<std::size_t>(sx)];
        }
    }
}

// Higher levels pack a tenth smaller and take many times as long to build.
constexpr int kZstdLevel = 9;

// Builds the whole atlas in steps that depend on each other: the size and group of each picture,
// then packing, drawing and writing group by group, then the index from the positions filled in on
// the way. Failures are thrown, so a return means success.
int make_atlas(const fs::path& sprite_folder, const fs::path& out, const fs::path& settings_file,
               int max_page, int padding, bool png_copies) {
    const Settings settings = read_settings(settings_file);
    std::vector<Sprite> sprites = read_sprites(sprite_folder);

    std::vector<Region> regions;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& sprite = sprites[i];
        for (double scale : scales_of(sprite, settings)) {
            Region r;
            r.sprite = i;
            r.scale = scale;
            // At least one texel a side, so that a tiny sprite at a small scale still has a
            // picture: 0.3 would round to 0.
            r.width = std::max(1, static_cast<int>(std::lround(sprite.width * scale)));
            r.height = std::max(1, static_cast<int>(std::lround(sprite.height * scale)));
            // A page per folder and scale, so that a screen decodes only the
            // folders it shows; a large picture has a page to itself.
            const std::string folder = sprite.name.substr(0, sprite.name.find('/'));
            // Multiplied as doubles so that a huge picture cannot overflow an int. The limit
            // itself still shares: at 200000 texels, 500 x 400 goes with its folder and 500 x 401
            // stands alone.
            const bool alone = static_cast<double>(r.width) * r.height > settings.own_page_texels;
            // At scale 2, "ui/button" goes to "2_ui", or to "2_ui_button" when alone. A sprite
            // directly under the sprite folder has no slash, so its whole name serves as the
            // folder.
            r.group = scale_text(scale) + "_" + (alone ? sprite.name : folder);
            // The group becomes part of a file name, where a slash would point into a folder that
            // is not created.
            std::replace(r.group.begin(), r.group.end(), '/', '_');
            regions.push_back(r);
        }
    }

    // Holds indices into `regions`, in sprite order. The map's sorted keys fix the order in which
    // pages are numbered.
    std::map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < regions.size(); ++i) groups[regions[i].group].push_back(i);

    // Page names follow from the groups, so pages of groups that no longer exist would otherwise
    // stay behind.
    fs::remove_all(out / "pages");
    fs::create_directories(out / "pages");
    Json index;
    index["version"] = 1;
    index["padding"] = padding;
    Json pages = Json::array();
    for (const auto& [group, members] : groups) {
        std::vector<sprite_atlas::PackSize> sizes;
        for (std::size_t i : members) sizes.push_back({regions[i].width, regions[i].height});
        const sprite_atlas::PackedPages packed = sprite_atlas::pack_shelves(sizes, padding, max_page);
        // Placements count pages from 0 within their group, while the index counts over all
        // groups. With 3 pages written before, placement page 1 becomes page 4.
        const int first_page = static_cast<int>(pages.size());
        std::vector<std::vector<std::uint32_t>> pixels;
        for (const sprite_atlas::PackSize& page : packed.pages)
            pixels.emplace_back(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height),
                                0u);
        for (std::size_t m = 0; m < members.size(); ++m) {
            // A reference, because the page and position stored here are what the index is written
            // from later.
            Region& r = regions[members[m]];
            r.page = first_page + packed.placements[m].page;
            r.x = packed.placements[m].x;
            r.y = packed.placements[m].y;
            std::vector<std::uint32_t> picture = rasterise(sprites[r.sprite], r.width, r.height);
            // Done before place(), so that the padding repeats the bled colours too.
            bleed_colours(picture, r.width, r.height, 2);
            const sprite_atlas::PackSize& page =
                packed.pages[static_cast<std::size_t>(packed.placements[m].page)];
            place(pixels[static_cast<std::size_t>(packed.placements[m].page)], page.width, page.height,
                  picture, r, padding);
        }
        // Pages must be appended to the index in this order, since first_page plus the placement's
        // page is a position in that list.
        for (std::size_t p = 0; p < packed.pages.size(); ++p) {
            const std::string name = "pages/" + group + "_" + std::to_string(p);
            const sprite_atlas::PackSize& page = packed.pages[p];
            engine::ArgbImage image{page.width, page.height, std::move(pixels[p])};
            // The writers return an empty string on success and the reason otherwise.
            std::string failed = engine::write_zstd_pixels(out / (name + ".argb.zst"), image, kZstdLevel);
            // Made from the same pixels. The index names only the zstd file, so the PNG is purely
            // for viewing.
            if (failed.empty() && png_copies)
                failed = engine::write_png(out / (name + ".png"), image.pixels.data(), page.width,
                                           page.height, static_cast<std::size_t>(page.width) * 4, true);
            if (!failed.empty())
                throw std::runtime_error("cannot write " + (out / name).string() + ": " + failed);
            pages.push_back({{"file", name + ".argb.zst"}, {"width", page.width}, {"height", page.height}});
        }
    }
    index["pages"] = pages;
    Json entries = Json::object();
    for (const Sprite& sprite : sprites)
        entries[sprite.name] = {{"size", {sprite.width, sprite.height}}, {"regions", Json::array()}};
    // Each region is a bare list of scale, page, x, y, width and height. Its meaning lies in the
    // order, so a change here must be matched by the reader of the index.
    for (const Region& r : regions)
        entries[sprites[r.sprite].name]["regions"].push_back({r.scale, r.page, r.x, r.y, r.width, r.height});
    index["sprites"] = entries;
    // Safe only at this point, after the last rasterise() call has used the handles.
    for (Sprite& sprite : sprites) g_object_unref(sprite.handle);

    // Written last, so that a run cut short leaves no index naming missing pages.
    const fs::path index_file = out / "atlas.json";
    std::ofstream written(index_file);
    written << index.dump() << '\n';
    if (!written) throw std::runtime_error("cannot write " + index_file.string());
    std::cout << "sprite-atlas: " << sprites.size() << " sprites, " << regions.size() << " pictures on "
              << pages.size() << " pages in " << out.string() << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Rasterises every SVG under the sprite folder into texture atlases at the scales the\n"
        "desktop window draws them at: pages of zstd-packed pixels and the index atlas.json\n"
        "(docs/art.md).",
        "sprite-atlas"};
    fs::path sprites, out, settings;
    // Defaults, used when the options are not given.
    int max_page = 2048, padding = 2;
    bool png_copies = false;
    app.add_option("--sprites", sprites, "the sprite folder (content/sprites)")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--out", out, "the folder for atlas.json and pages/")->required();
    app.add_option("--settings", settings,
                   "the scales and the pictures shown larger (tools/sprite_atlas/atlas.json)")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--page", max_page, "the largest page side in texels")->check(CLI::Range(64, 16384));
    app.add_option("--padding", padding, "texels of repeated edge around each picture")
        ->check(CLI::Range(0, 16));
    app.add_flag("--png", png_copies, "also writes each page as PNG beside it, to look at");
    // Returns from main() by itself on --help or a wrong command line, with CLI11's own exit
    // status.
    CLI11_PARSE(app, argc, argv);
    // Settings, sprite, drawing and writing errors all arrive here as exceptions and end as one
    // line on standard error.
    try {
        return make_atlas(sprites, out, settings, max_page, padding, png_copies);
    } catch (const std::exception& e) {
        std::cerr << "sprite-atlas: " << e.what() << '\n';
        return 1;
    }
}
