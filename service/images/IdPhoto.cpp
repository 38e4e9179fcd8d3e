/*
 * Draws a flat-coloured portrait as a PNG from an identity number, and encodes bytes as base64
 * with each '/' escaped. The portrait is painted back to front with filled ellipses and
 * rectangles, and each later shape covers the earlier ones. The number decides only whether long
 * hair is drawn and which clothes colour is used, so the same number always yields the same
 * picture.
 */
#include "images/IdPhoto.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>

#include "images/PngImage.h"

namespace velmora::service {
namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr Colour kBackground = {226, 236, 248};
constexpr Colour kSkin = {238, 203, 173};
constexpr Colour kShade = {214, 172, 140};
constexpr Colour kHair = {38, 30, 28};
constexpr Colour kEye = {40, 32, 30};
constexpr Colour kMouth = {178, 92, 88};
constexpr Colour kCollar = {246, 246, 246};
constexpr Colour kClothes[] = {{36, 52, 86}, {60, 60, 66}, {92, 36, 44}, {34, 70, 62}};

void Put(PngImage& image, int x, int y, const Colour& colour) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return;
    }
    std::uint8_t* pixel = image.at(x, y);
    pixel[0] = colour[0];
    pixel[1] = colour[1];
    pixel[2] = colour[2];
}

// Fills the part of an ellipse (centre cx, cy; radii rx, ry) between the rows `top` and
// `bottom`.
void Ellipse(PngImage& image, double cx, double cy, double rx, double ry, const Colour& colour,
             int top = 0, int bottom = IdPhotoHeight) {
    // Each pixel's centre (x + 0.5) is tested against the ellipse equation. The top and bottom
    // rows cut the shape off, which is how the hair caps are drawn.
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) {
                Put(image, x, y, colour);
            }
        }
    }
}

void Rectangle(PngImage& image, int left, int top, int right, int bottom, const Colour& colour) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            Put(image, x, y, colour);
        }
    }
}

// The white collar: a V opening below the neck.
void Collar(PngImage& image) {
    for (int y = 86; y < 104; ++y) {
        // The gap between the two 8-pixel stripes narrows going down: half is 11 at row 86 and 2
        // at row 103.
        const int half = (104 - y) / 2 + 2;
        for (int x = 48 - half - 6; x < 48 - half + 2; ++x) {
            Put(image, x, y, kCollar);
        }
        for (int x = 48 + half - 2; x < 48 + half + 6; ++x) {
            Put(image, x, y, kCollar);
        }
    }
}

}  // namespace

std::string DrawIdPhoto(std::string_view idNumber) {
    PngImage image(IdPhotoWidth, IdPhotoHeight, 3, 0);
    Rectangle(image, 0, 0, IdPhotoWidth, IdPhotoHeight, kBackground);

    // This reads the 17th character of an 18-character number or the 15th of a 15-character one.
    // Any other length is treated as '1'.
    const char sexDigit = idNumber.size() == 18   ? idNumber[16]
                          : idNumber.size() == 15 ? idNumber[14]
                                                  : '1';
    // An even digit, for example '4', selects the long-hair portrait.
    const bool woman = (sexDigit - '0') % 2 == 0;
    unsigned sum = 0;
    for (char c : idNumber) {
        sum += static_cast<unsigned char>(c);
    }
    // The byte sum picks one of the four clothes colours.
    const Colour& clothes = kClothes[sum % std::size(kClothes)];

    if (woman) {
        // This is drawn first so that the shoulders, neck and face painted afterwards cover all
        // but its outline.
        Ellipse(image, 48, 56, 27, 36, kHair);  // long hair behind the head
    }
    Ellipse(image, 48, 126, 46, 32, clothes);  // shoulders
    Rectangle(image, 40, 70, 56, 92, kShade);  // neck
    Collar(image);
    // Only rows above 52 are painted, and the face drawn next covers the middle, leaving a rim of
    // hair around the head.
    Ellipse(image, 48, 44, 22, 22, kHair, 0, 52);  // hair around the head
    Ellipse(image, 48, 50, 20, 25, kSkin);         // face
    Ellipse(image, 27.5, 52, 3.5, 6, kSkin);       // ears
    Ellipse(image, 68.5, 52, 3.5, 6, kSkin);       //
    // This is drawn after the face and cut at row 35, so it lies over the top of the face as a
    // fringe.
    Ellipse(image, 48, 40, 21, 18, kHair, 0, 35);  // hair over the forehead
    Ellipse(image, 40, 50, 2.5, 2, kEye);          // eyes
    Ellipse(image, 56, 50, 2.5, 2, kEye);          //
    Rectangle(image, 47, 54, 49, 61, kShade);      // nose
    Ellipse(image, 48, 66, 6, 1.6, kMouth);        // mouth
    return EncodePng(image);
}

std::string EscapedBase64(std::string_view bytes) {
    // EVP_EncodeBlock writes 4 characters for each started group of 3 bytes, padded, plus a
    // terminating NUL. For example, 5 bytes need 8 + 1 places. It returns the length without the
    // NUL.
    std::string plain(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(plain.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    plain.resize(static_cast<std::size_t>(length));
    std::string escaped;
    escaped.reserve(plain.size() + plain.size() / 32);
    for (char c : plain) {
        // Each '/' gets a backslash in front of it, and every other character is copied unchanged.
        if (c == '/') {
            escaped.push_back('\\');
        }
        escaped.push_back(c);
    }
    return escaped;
}

}  // namespace velmora::service
