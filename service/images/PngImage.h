#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::service {

// A picture in memory, 8 bits per channel, rows top to bottom; 1 channel (grey) or 3 (RGB).
struct PngImage {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<std::uint8_t> pixels;

    PngImage(int w, int h, int c, std::uint8_t fill)
        : width(w), height(h), channels(c), pixels(static_cast<std::size_t>(w) * h * c, fill) {}
    std::uint8_t* at(int x, int y) {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
    }
};

// The picture as PNG file bytes, written by libpng (8 bits a channel, no row filter, one IDAT
// chunk). Throws for a picture that is not one: no pixels, a channel count other than 1 or 3.
std::string EncodePng(const PngImage& image);

}  // namespace velmora::service
