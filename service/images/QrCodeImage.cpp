/*
 * Encodes the text as a QR code with libqrencode at error-correction level M, then draws each dark
 * module as a scale by scale black square on a white grey canvas and passes it to EncodePng. The
 * drawing counts a quiet zone of four modules on each side, and any pixels the integer scale
 * leaves over are split evenly to centre the code.
 */
#include "images/QrCodeImage.h"

#include <qrencode.h>

#include <memory>

#include "images/PngImage.h"

namespace velmora::service {
namespace {

constexpr int kQuietModules = 4;

struct QrDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::optional<std::string> DrawQrCode(std::string_view text, int size) {
    if (text.empty() || size <= 0) {
        return std::nullopt;
    }
    const std::string data(text);
    std::unique_ptr<QRcode, QrDeleter> code(
        QRcode_encodeData(static_cast<int>(data.size()),
                          reinterpret_cast<const unsigned char*>(data.data()), 0, QR_ECLEVEL_M));
    if (!code) {
        return std::nullopt;
    }
    const int modules = code->width + 2 * kQuietModules;
    // Example: a 25-module code plus 8 quiet modules is 33; at size 200 the scale is 6 and the
    // offset is (200 - 198) / 2 + 24 = 25.
    const int scale = size / modules;
    if (scale < 1) {
        return std::nullopt;
    }
    const int offset = (size - modules * scale) / 2 + kQuietModules * scale;
    PngImage image(size, size, 1, 255);
    for (int my = 0; my < code->width; ++my) {
        for (int mx = 0; mx < code->width; ++mx) {
            // libqrencode marks a dark module with the lowest bit of its byte; the other bits
            // describe the module's role, not its colour.
            if ((code->data[my * code->width + mx] & 1) == 0) {
                continue;
            }
            for (int y = 0; y < scale; ++y) {
                for (int x = 0; x < scale; ++x) {
                    *image.at(offset + mx * scale + x, offset + my * scale + y) = 0;
                }
            }
        }
    }
    return EncodePng(image);
}

}  // namespace velmora::service
