#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Pictures as 32-bit ARGB values (0xAARRGGBB, SDL's ARGB8888 on a
// little-endian machine), straight alpha, row by row from the top.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Reads any PNG (palette, grey, 16-bit, with or without alpha) through
// libpng. Empty on success, else why it failed.
std::string read_png(const std::filesystem::path& file, ArgbImage& out);

// Writes `height` rows of `width` ARGB pixels, `stride` bytes apart. Without
// `alpha` the picture is written as RGB (the alpha bytes are ignored).
// Empty on success, else why it failed.
std::string write_png(const std::filesystem::path& file, const std::uint32_t* pixels, int width, int height,
                      std::size_t stride, bool alpha);

// Atlas pages: the pixels as they lie in memory (width * height ARGB
// values, little-endian, no header: the atlas index has the sizes), in one
// zstd frame. Decoding one takes about a fifteenth of a PNG's time (measured
// in docs/art.md) and the files come out smaller. Empty on success, else why
// it failed; a frame of another size than width * height pixels is refused.
std::string read_zstd_pixels(const std::filesystem::path& file, int width, int height, ArgbImage& out);
std::string write_zstd_pixels(const std::filesystem::path& file, const ArgbImage& image, int level);

}  // namespace engine
