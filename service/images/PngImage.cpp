#include "images/PngImage.h"

#include <png.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::service {
namespace {

// libpng writes through this into the string.
void Append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), size);
}

void Flush(png_structp) {}

// Writes the whole picture; false when libpng reported an error (it jumps back here). Nothing
// with a destructor lives in this function, so that the jump skips none.
bool Write(png_structp png, png_infop info, const PngImage& image, std::string* out,
           png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8,
                 image.channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat pictures with few colours: no row filter, the best compression, and one IDAT chunk
    // for the whole picture (room for all of it in the compression buffer).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.channels;
    png_set_compression_buffer_size(png, (rowBytes + 1) * image.height + 1024);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

std::string EncodePng(const PngImage& image) {
    if (image.width <= 0 || image.height <= 0 || (image.channels != 1 && image.channels != 3) ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * image.height * image.channels) {
        throw std::invalid_argument("not a picture PNG can hold");
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.channels;
    for (int y = 0; y < image.height; ++y) {
        // libpng only reads the rows it is given to write.
        rows[y] = const_cast<png_bytep>(image.pixels.data() + y * rowBytes);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::string out;
    const bool written = info != nullptr && Write(png, info, image, &out, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!written) {
        throw std::runtime_error("png encoding failed");
    }
    return out;
}

}  // namespace velmora::service
