/*
 * Tells whether the clipboard offers text of at least one character to paste.
 */
#include "organizer/commands/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool ClipboardHoldsText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText() && !data->text().isEmpty();
}
