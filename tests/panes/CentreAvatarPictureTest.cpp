/*
 * Checks the avatar helpers. MakeAvatarPicture fits any picture into a 100 by 100 square laid over
 * white. EncodeJpeg turns a picture into JPEG bytes in memory, and their size grows with the
 * quality. The Decode helper reads those bytes back through Qt's image reader, so each test can
 * compare sizes, formats and colours.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "centre/AvatarPicture.h"

namespace velmora {
namespace {

// The format is read before read() and is written only when the caller passes somewhere to put it.
QImage Decode(const QByteArray& bytes, QByteArray* format = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (format != nullptr) {
        *format = reader.format();
    }
    return reader.read();
}

// The left half is red and the right half transparent. Stretched from 300 by 60 to 100 by 100, x
// 10 lies in the red half at every height and x 90 lies in the transparent half, which shows as
// white.
TEST(MakeAvatarPicture, StretchesAnyPictureToTheAvatarSquareOverWhite) {
    QImage wide(300, 60, QImage::Format_ARGB32);
    wide.fill(Qt::transparent);
    for (int x = 0; x < 150; ++x) {
        for (int y = 0; y < 60; ++y) {
            wide.setPixelColor(x, y, Qt::red);
        }
    }
    const QImage avatar = MakeAvatarPicture(wide);
    EXPECT_EQ(avatar.size(), QSize(100, 100));
    EXPECT_EQ(avatar.pixelColor(10, 90), QColor(Qt::red));    // left half, stretched down
    EXPECT_EQ(avatar.pixelColor(90, 10), QColor(Qt::white));  // transparent becomes white
    EXPECT_TRUE(MakeAvatarPicture(QImage()).isNull());
}

TEST(EncodeJpeg, WritesAJpegInMemoryThatReadsBack) {
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(QColor(0, 136, 255));
    const QByteArray jpeg = EncodeJpeg(picture, 90);
    ASSERT_GT(jpeg.size(), 100);
    // The bytes must begin and end with the markers every JPEG stream carries.
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
    EXPECT_TRUE(jpeg.endsWith("\xFF\xD9"));
    QByteArray format;
    const QImage back = Decode(jpeg, &format);
    EXPECT_EQ(format, "jpeg");
    ASSERT_EQ(back.size(), QSize(100, 100));
    const QColor centre = back.pixelColor(50, 50);
    // JPEG loses a little colour, so each channel of the centre pixel may be off by up to 3.
    EXPECT_NEAR(centre.red(), 0, 3);
    EXPECT_NEAR(centre.green(), 136, 3);
    EXPECT_NEAR(centre.blue(), 255, 3);
}

TEST(EncodeJpeg, HigherQualityKeepsMoreDetail) {
    QImage noisy(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The colour changes from pixel to pixel so that the quality setting makes a
            // measurable difference in size.
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 2 % 256));
        }
    }
    EXPECT_GT(EncodeJpeg(noisy, 90).size(), EncodeJpeg(noisy, 30).size());
    EXPECT_TRUE(EncodeJpeg(QImage(), 90).isEmpty());
}

}  // namespace
}  // namespace velmora
