/*
 * Reads pictures from the Qt resources compiled into the program, calling InitResources before a
 * resource path is opened.
 */
#include "platform/bitmaps.h"

#include <QImage>

#include "platform/resources_init.h"

namespace platform {

QPixmap LoadBitmap(const char* name, std::optional<QColor> maskColor) {
    InitResources();
    QImage image(QStringLiteral(":/bitmaps/") + QString::fromLatin1(name));
    if (image.isNull()) return QPixmap();
    if (maskColor) {
        // This format holds one 32-bit QRgb per pixel, which the cast of each scan line below
        // relies on.
        image = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb mask = maskColor->rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Alpha is left out of the comparison; 0 is a fully transparent pixel.
                if ((line[x] & 0xFFFFFF) == (mask & 0xFFFFFF)) line[x] = 0;
            }
        }
    }
    return QPixmap::fromImage(image);
}

std::vector<QPixmap> LoadDocumentImages() {
    std::vector<QPixmap> images;
    // A name that fails to load still adds a null pixmap, so later pictures keep their indices.
    for (const char* name : kDocumentImageNames) images.push_back(LoadBitmap(name));
    return images;
}

QIcon ApplicationIcon() {
    InitResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/icons/corrim-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace platform
