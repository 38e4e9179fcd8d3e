#include "centre/AvatarPicture.h"

#include <QPainter>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace velmora {
namespace {

// libjpeg reports a fatal error by calling error_exit, which by default ends the process; ours
// jumps back to the encoder instead.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

void StayQuiet(j_common_ptr) {}

// Kept free of C++ objects with destructors, as longjmp skips them.
bool Compress(const unsigned char* rows, int width, int height, int stride, int quality,
              unsigned char** output, unsigned long* size) {
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpBack;
    errors.base.output_message = StayQuiet;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, output, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rows + static_cast<std::ptrdiff_t>(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

QImage MakeAvatarPicture(const QImage& source) {
    if (source.isNull()) {
        return {};
    }
    QImage canvas(AvatarSide, AvatarSide, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, AvatarSide, AvatarSide), source);
    return canvas;
}

QByteArray EncodeJpeg(const QImage& picture, int quality) {
    if (picture.isNull()) {
        return {};
    }
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    const bool done = Compress(rgb.constBits(), rgb.width(), rgb.height(),
                               static_cast<int>(rgb.bytesPerLine()), quality, &output, &size);
    if (!done) {
        // After a failure part way, `output` may name a buffer the encoder already replaced:
        // leaving it is safer than freeing it twice.
        return {};
    }
    QByteArray bytes(reinterpret_cast<const char*>(output), static_cast<qsizetype>(size));
    std::free(output);  // the buffer jpeg_mem_dest allocated
    return bytes;
}

}  // namespace velmora
