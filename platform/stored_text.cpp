#include "platform/stored_text.h"

#include <QByteArray>
#include <QComboBox>
#include <QModelIndex>
#include <QTreeWidgetItem>

#include "common/text_decoding.h"

namespace platform {
namespace {

// Kept beside the shown text in the same column; the roles below it are the views' own.
constexpr int kStoredBytesRole = Qt::UserRole + 20;

QByteArray Bytes(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string StoredOrShown(const QString& shown, const QVariant& stored) {
    if (stored.isValid()) {
        // Only while the text is still the one the bytes gave: a text set since then wins.
        std::string bytes = stored.toByteArray().toStdString();
        if (common::TextFromBytes(bytes) == shown) return bytes;
    }
    return shown.toStdString();
}

}  // namespace

void SetStoredText(QTreeWidgetItem& item, int column, std::string_view bytes) {
    item.setText(column, common::TextFromBytes(bytes));
    item.setData(column, kStoredBytesRole, Bytes(bytes));
}

std::string StoredText(const QTreeWidgetItem& item, int column) {
    return StoredOrShown(item.text(column), item.data(column, kStoredBytesRole));
}

std::string StoredText(const QModelIndex& index) {
    return StoredOrShown(index.data(Qt::DisplayRole).toString(), index.data(kStoredBytesRole));
}

void AddStoredEntry(QComboBox& box, std::string_view bytes) {
    box.addItem(common::TextFromBytes(bytes), Bytes(bytes));
}

std::string StoredEntry(const QComboBox& box) {
    const QString shown = box.currentText();
    // The entry chosen, else the first one showing the text as typed.
    int index = box.currentIndex();
    if (index < 0 || box.itemText(index) != shown) index = box.findText(shown, Qt::MatchExactly);
    if (index >= 0) {
        const QVariant stored = box.itemData(index);
        if (stored.isValid()) return stored.toByteArray().toStdString();
    }
    return shown.toStdString();
}

}  // namespace platform
