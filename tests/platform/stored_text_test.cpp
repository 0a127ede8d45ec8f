#include "platform/stored_text.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTreeWidgetItem>

namespace platform {
namespace {

// A name stored as Windows-1252 shows its letter and is read back as its own bytes; a text
// set on the item later is what it then holds.
TEST(StoredTextTest, ItemsShowTheTextAndGiveBackTheBytes) {
    QTreeWidgetItem item;
    SetStoredText(item, 0,
                  "B\xFC"
                  "ro");
    EXPECT_EQ(item.text(0), QStringLiteral("B\u00FCro"));
    EXPECT_EQ(StoredText(item, 0),
              "B\xFC"
              "ro");
    SetStoredText(item, 1,
                  "B\xC3\xBC"
                  "ro");
    EXPECT_EQ(item.text(1), item.text(0));
    EXPECT_EQ(StoredText(item, 1),
              "B\xC3\xBC"
              "ro");
    item.setText(0, QStringLiteral("Neu"));
    EXPECT_EQ(StoredText(item, 0), "Neu");
    EXPECT_EQ(StoredText(item, 2), "");
}

TEST(StoredTextTest, ComboEntriesGiveTheBytesOfTheEntryShown) {
    QComboBox box;
    box.setEditable(true);
    box.addItem(QStringLiteral("*ALL*"));
    AddStoredEntry(box,
                   "B\xFC"
                   "ro");
    box.setCurrentIndex(1);
    EXPECT_EQ(StoredEntry(box),
              "B\xFC"
              "ro");
    // Typed to match an entry, or typed anew.
    box.setEditText(QStringLiteral("B\u00FCro"));
    EXPECT_EQ(StoredEntry(box),
              "B\xFC"
              "ro");
    box.setEditText(QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(StoredEntry(box), "Caf\xC3\xA9");
}

}  // namespace
}  // namespace platform
