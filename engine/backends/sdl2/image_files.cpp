/*
 * Moves 32-bit ARGB pixels between memory and files, as PNG through libpng or as a bare zstd
 * frame. The functions return an empty string on success and otherwise the reason. A zstd file
 * holds pixels without their dimensions, so whoever reads it must supply the same width and height
 * that were written.
 */
#include "engine/backends/sdl2/image_files.h"

#include <png.h>
#include <zstd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine {

std::string read_png(const std::filesystem::path& file, ArgbImage& out) {
    png_image image;
    // libpng needs the struct zeroed, with only the version set, before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return image.message;
    // BGRA in memory is 0xAARRGGBB read as a little-endian 32-bit value.
    image.format = PNG_FORMAT_BGRA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // One 32-bit element holds a pixel's four bytes. The cast widens the product before it can
    // overflow 32 bits.
    out.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) == 0) {
        // Drops the partly filled image; a failure to open the file, above, leaves out untouched
        // instead.
        out = {};
        const std::string why = image.message;
        png_image_free(&image);
        return why;
    }
    return {};
}

std::string write_png(const std::filesystem::path& file, const std::uint32_t* pixels, int width, int height,
                      std::size_t stride, bool alpha) {
    // Opened before setjmp, so the return after a libpng error closes the file as well.
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!out) return std::string("cannot create the file: ") + std::strerror(errno);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return "libpng cannot start";
    }
    // libpng reports its errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "libpng could not write it";
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The rows are B, G, R, A bytes in memory; without alpha the fourth byte is skipped.
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
    // The stride is in bytes, not pixels, so rows may have padding between them.
    for (int y = 0; y < height; ++y) png_write_row(png, bytes + static_cast<std::size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Pushes out what stdio still buffers, so a full disk is reported here; the result of the
    // later fclose is dropped.
    if (std::fflush(out.get()) != 0) return std::string("cannot write the file: ") + std::strerror(errno);
    return {};
}

std::string read_zstd_pixels(const std::filesystem::path& file, int width, int height, ArgbImage& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    const std::string packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Compared before the output is allocated: 2 x 3 pixels must declare 24 bytes. A frame that
    // states no size is refused too, as zstd then returns a special value that does not match.
    if (ZSTD_getFrameContentSize(packed.data(), packed.size()) != bytes)
        return "does not hold " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    out.width = width;
    out.height = height;
    out.pixels.resize(bytes / 4);
    const std::size_t made = ZSTD_decompress(out.pixels.data(), bytes, packed.data(), packed.size());
    if (ZSTD_isError(made) || made != bytes) {
        out = {};
        return ZSTD_isError(made) ? ZSTD_getErrorName(made) : "is cut short";
    }
    return {};
}

std::string write_zstd_pixels(const std::filesystem::path& file, const ArgbImage& image, int level) {
    const std::size_t bytes = image.pixels.size() * 4;
    // With room for zstd's worst case, incompressible pixels still fit.
    std::string packed(ZSTD_compressBound(bytes), '\0');
    const std::size_t made = ZSTD_compress(packed.data(), packed.size(), image.pixels.data(), bytes, level);
    if (ZSTD_isError(made)) return ZSTD_getErrorName(made);
    std::ofstream out(file, std::ios::binary);
    out.write(packed.data(), static_cast<std::streamsize>(made));
    // Closing first flushes the buffer, so the test below also catches late write errors, as well
    // as a failed open.
    out.close();
    if (!out) return "cannot write the file";
    return {};
}

}  // namespace engine
