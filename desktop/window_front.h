// Brings one of the program's own windows to the front when a later start of the program asks
// for it: a modal dialog that is open comes before the main window, a minimised window is
// restored first.
#pragma once

class QWidget;

namespace desktop {

// `mainWindow` may be null: then the active window or the first shown top-level window is
// taken. Nothing happens when the program shows no window.
void BringToFront(QWidget* mainWindow);

}  // namespace desktop
