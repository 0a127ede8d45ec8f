// The compiled-in pictures: bitmaps by resource name, the 16 x 16 pictures of the category
// tree and the document list, the program icon and the splash picture.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <array>
#include <optional>
#include <vector>

namespace platform {

// The colour that bitmaps use for "no paint" (silver).
inline const QColor kBitmapMaskColor = QColor(0xC0, 0xC0, 0xC0);

// Pictures of the document image list, at indices 0 to 8.
inline constexpr std::array<const char*, 9> kDocumentImageNames = {
    "DISK1", "DISK2", "CHECKMARK", "DOWNARROW", "CLOCK", "QUESTION", "THUMBUP", "CHECKBOX", "XBOX"};
// The picture of every category in the tree.
inline constexpr const char* kFolderBitmap = "CFOLDER";

// A null pixmap for an unknown name. Pixels of the mask colour become transparent.
QPixmap LoadBitmap(const char* name, std::optional<QColor> maskColor = kBitmapMaskColor);
// The document image list, in index order.
std::vector<QPixmap> LoadDocumentImages();
QIcon ApplicationIcon();

}  // namespace platform
