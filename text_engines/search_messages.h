// The messages of Find and Replace, shown in a plain message box.
#pragma once

#include <QString>
#include <QStringView>

namespace text_engines {

// Find, Find Next and the replace dialog's Find Next found nothing.
inline QString SearchNotFoundMessage() {
    return QStringLiteral("Search string not found");
}

// Replace found nothing: the search text between double quotes.
inline QString ReplaceNotFoundMessage(QStringView what) {
    return u'"' + what.toString() + QStringLiteral("\" Not Found.");
}

}  // namespace text_engines
