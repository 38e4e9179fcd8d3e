// The pictures the service draws itself: picture codes and the PNG files they travel in.
#include <png.h>
#include <zlib.h>

#include "ServiceFixture.h"
#include "images/BitmapFont.h"
#include "images/CaptchaImage.h"
#include "images/PngImage.h"

namespace velmora::service::testing {
namespace {

// The decompressed scan lines of a PNG with a single IDAT chunk.
std::string ScanLines(const std::string& png, std::size_t expected) {
    // After the 8-byte signature and the 25-byte IHDR chunk (4 length, 4 type, 13 data, 4 CRC),
    // the next chunk's big-endian length sits at bytes 33 to 36, its type at 37 and its data from
    // 41.
    const std::size_t length =
        (static_cast<unsigned char>(png[33]) << 24) | (static_cast<unsigned char>(png[34]) << 16) |
        (static_cast<unsigned char>(png[35]) << 8) | static_cast<unsigned char>(png[36]);
    EXPECT_EQ(png.substr(37, 4), "IDAT");
    std::string raw(expected, '\0');
    // uncompress reads the buffer's room from size and writes back the bytes it produced, which
    // the resize keeps.
    uLongf size = expected;
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                         reinterpret_cast<const Bytef*>(png.data() + 41), length),
              Z_OK);
    raw.resize(size);
    return raw;
}

TEST(PicturesTest, EveryCodeCharacterHasAGlyph) {
    for (char c : CaptchaAlphabet) {
        int ink = 0;
        for (int y = 0; y < GlyphHeight; ++y) {
            for (int x = 0; x < GlyphWidth; ++x) {
                // Counts the glyph's set pixels; more than six means the character is drawn with
                // some shape.
                ink += GlyphPixel(c, x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 6) << c;
    }
    // These four have no glyph, so they cannot be in the code alphabet, whose every character has
    // one.
    EXPECT_FALSE(HasGlyph('0'));
    EXPECT_FALSE(HasGlyph('O'));
    EXPECT_FALSE(HasGlyph('1'));
    EXPECT_FALSE(HasGlyph('I'));
}

TEST(PicturesTest, PngCarriesThePixels) {
    PngImage image(3, 2, 3, 0);
    image.at(2, 1)[0] = 200;
    const std::string png = EncodePng(image);
    EXPECT_EQ(PngSize(png), std::make_pair(3, 2));
    // Each scan line is a filter byte plus width times channels bytes: 2 * (1 + 3 * 3) = 20.
    const std::string raw = ScanLines(png, 2 * (1 + 9));
    ASSERT_EQ(raw.size(), 20u);
    // Row 1 starts at 10, its filter byte at 10, then pixel x=2 at 2 * 3 = 6, channel 0: the byte
    // set to 200.
    EXPECT_EQ(static_cast<unsigned char>(raw[10 + 1 + 6]), 200);
    // IEND is the last chunk: its 4-byte type sits before its 4-byte CRC.
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

// Read back by libpng, which checks every chunk's CRC and the compressed stream: the same
// size, kind and pixels.
TEST(PicturesTest, PngDecodesToThePixelsWritten) {
    const struct {
        int width;
        int height;
        int channels;
    } cases[] = {{1, 1, 1}, {1, 1, 3}, {3, 2, 3}, {114, 49, 3}, {96, 118, 3}, {300, 300, 1}};
    for (const auto& c : cases) {
        PngImage image(c.width, c.height, c.channels, 0);
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            // A pattern where neighbouring bytes differ, so swapped rows or channels would show.
            image.pixels[i] = static_cast<std::uint8_t>((i * 37 + i / 7) % 256);
        }
        const std::string bytes = EncodePng(image);
        png_image read{};
        read.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&read, bytes.data(), bytes.size()))
            << c.width << "x" << c.height << ": " << read.message;
        EXPECT_EQ(static_cast<int>(read.width), c.width);
        EXPECT_EQ(static_cast<int>(read.height), c.height);
        // Asking libpng for the layout that was written means no conversion, so the bytes compare
        // one for one.
        read.format = c.channels == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
        std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(read));
        ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr))
            << read.message;
        EXPECT_EQ(pixels, image.pixels) << c.width << "x" << c.height << "x" << c.channels;
    }
    // A zero width and a two-channel image must both be rejected by the encoder.
    EXPECT_THROW(EncodePng(PngImage(0, 4, 3, 0)), std::invalid_argument);
    EXPECT_THROW(EncodePng(PngImage(2, 2, 2, 0)), std::invalid_argument);
}

TEST(PicturesTest, CaptchaIsInkOnALightGround) {
    const std::string png = DrawCaptcha("AB23XY");
    ASSERT_EQ(PngSize(png), std::make_pair(CaptchaWidth, CaptchaHeight));
    // Three channels a pixel, one filter byte a line, as in ScanLines above.
    const std::string raw = ScanLines(png, CaptchaHeight * (1 + CaptchaWidth * 3));
    int dark = 0;
    for (int y = 0; y < CaptchaHeight; ++y) {
        for (int x = 0; x < CaptchaWidth; ++x) {
            const std::size_t at = y * (1 + CaptchaWidth * 3) + 1 + x * 3;
            const int sum = static_cast<unsigned char>(raw[at]) +
                            static_cast<unsigned char>(raw[at + 1]) +
                            static_cast<unsigned char>(raw[at + 2]);
            // A pixel counts as dark when its channels average below 170.
            dark += sum < 3 * 170 ? 1 : 0;
        }
    }
    // Six scaled glyphs cover a good part of the picture, and far from all of it.
    EXPECT_GT(dark, CaptchaWidth * CaptchaHeight / 10);
    EXPECT_LT(dark, CaptchaWidth * CaptchaHeight / 2);
    // Drawn afresh each time.
    EXPECT_NE(DrawCaptcha("AB23XY"), png);
}

}  // namespace
}  // namespace velmora::service::testing
