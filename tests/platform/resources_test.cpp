/*
 * Checks the data compiled into the program: texts by number, bitmaps, the icon and wave sounds.
 * The texts are tested twice, once through LoadStr on the built-in table and once by parsing a
 * small table made up here. Pictures and sounds are loaded and checked for their form, not
 * compared with stored copies.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "platform/bitmaps.h"
#include "platform/string_table.h"

namespace platform {
namespace {

TEST(StringTableTest, BuiltinTableHoldsTheProgramTexts) {
    EXPECT_EQ(LoadStr(1), "OK");
    EXPECT_EQ(LoadStr(1000), "Document Name");
    EXPECT_EQ(LoadStr(1104), " bytes received.");  // leading blank kept
    EXPECT_EQ(LoadStr(2028), "Phone # Color");     // "#" inside a text is no comment
    EXPECT_EQ(LoadStr(2554), "Minutes");
    EXPECT_EQ(LoadStr(999), "");
}

TEST(StringTableTest, ParseSkipsCommentsAndMalformedLines) {
    // Only 7, 9 and 10 survive. The number must be all digits, so "x" and "12a" drop out, and "8
    // no tab" lacks the separator. Only the first tab separates; a later one belongs to the text.
    StringTable table = StringTable::Parse(
        "# comment\r\n\n7\tSeven\r\nx\tbad\n8 no tab\n9\t\n12a\tbad\n10\tTen\tand tab");
    EXPECT_EQ(table.Get(7), "Seven");
    EXPECT_EQ(table.Get(9), "");
    EXPECT_EQ(table.Get(10), "Ten\tand tab");
    // An unknown number also reads as empty, so it is this count that shows 9 was stored.
    EXPECT_EQ(table.size(), 3u);
}

TEST(BitmapsTest, DocumentImagesAreSixteenSquareWithSilverTransparent) {
    auto images = LoadDocumentImages();
    ASSERT_EQ(images.size(), 9u);
    for (const QPixmap& pixmap : images) {
        ASSERT_FALSE(pixmap.isNull());
        QImage image = pixmap.toImage();
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // every picture has a silver corner
        // At least 21 of the 256 pixels must be fully opaque, so a picture turned wholly
        // transparent fails.
        int opaque = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
        }
        EXPECT_GT(opaque, 20);
    }
    EXPECT_FALSE(LoadBitmap(kFolderBitmap).isNull());
    EXPECT_TRUE(LoadBitmap("NOSUCH").isNull());
}

TEST(BitmapsTest, IconIsPresent) {
    EXPECT_FALSE(ApplicationIcon().isNull());
}

TEST(SoundsTest, WaveSoundsAreCompiledIn) {
    for (const char* name : {":/sounds/ALARM1.wav", ":/sounds/ADDED.wav"}) {
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        // A wave file starts with "RIFF", a four-byte size and "WAVE"; the size is skipped.
        QByteArray head = file.read(12);
        EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") << name;
    }
}

}  // namespace
}  // namespace platform
