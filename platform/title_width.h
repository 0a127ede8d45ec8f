// Windows wide enough for their whole title: the window manager cuts a title that does not
// fit into its title bar ("Corrim Ves..."), and a box is only as wide as its text.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace platform {

// The width a window needs for `title` in its title bar: the title in the bold, larger font
// that title bars use (a third larger than the windows' own `font`), and room for the bar's
// icon and buttons.
int TitleBarWidth(const QString& title, const QFont& font);

// Makes a window at least as wide as its current title needs (a message box counts it in
// when it sizes itself). Run by the application before every window is shown; windows
// without a title bar are left as they are.
void KeepTitleWhole(QWidget& window);

}  // namespace platform
