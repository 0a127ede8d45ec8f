// The width a list column needs to show its caption (with the sort mark beside it) and the
// widest of some texts its cells hold, in the list's own fonts and style, at any scale.
#pragma once

#include <QStringList>

class QTreeView;

namespace platform {

// At least `least`; the caption is the header's text of `column`.
int FittedColumnWidth(const QTreeView& list, int column, const QStringList& cells, int least);

}  // namespace platform
