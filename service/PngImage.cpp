/*
 * Serialises an 8-bit grey or RGB pixel buffer as a minimal PNG: the signature, an IHDR header,
 * one zlib-compressed IDAT chunk and an empty IEND. EncodePng builds the header fields and the
 * filtered raw rows, compresses them in one call, and hands each piece to PutChunk. PutChunk
 * frames a chunk as its length, its type, its data and a CRC-32 taken over the type and data
 * together.
 */
#include "PngImage.h"

#include <zlib.h>

#include <stdexcept>

namespace velmora::service {
namespace {

// Writes the value big-endian, most significant byte first, as PNG needs for every multi-byte
// integer; 13 gives 00 00 00 0D.
void PutUint32(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutUint32(out, static_cast<std::uint32_t>(data.size()));
    // The type and data are joined first because the CRC covers both, while the length counts only
    // the data.
    std::string typed(type, 4);
    typed.append(data);
    out.append(typed);
    const auto crc =
        crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    PutUint32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string EncodePng(const PngImage& image) {
    std::string header;
    PutUint32(header, static_cast<std::uint32_t>(image.width));
    PutUint32(header, static_cast<std::uint32_t>(image.height));
    header.push_back(8);                            // bits per channel
    // Any channel count other than 1 is labelled as colour type 2, RGB.
    header.push_back(image.channels == 1 ? 0 : 2);  // grey or RGB
    header.append(3, '\0');                         // deflate, adaptive filters, no interlace

    // Every row starts with its filter type, 0 (none).
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.channels;
    std::string raw;
    raw.reserve((rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back('\0');
        // Pixels are read row by row, rowBytes per row, with no padding between rows.
        raw.append(reinterpret_cast<const char*>(image.pixels.data()) + y * rowBytes, rowBytes);
    }
    // compressBound gives the worst-case output size. compress2 writes the real length back into
    // compressedSize, which is why the buffer is trimmed afterwards.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(compressedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("png compression failed");
    }
    compressed.resize(compressedSize);

    std::string png("\x89PNG\r\n\x1A\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", compressed);
    // The empty IEND still gets a zero length and a CRC over its type alone.
    PutChunk(png, "IEND", std::string());
    return png;
}

}  // namespace velmora::service
