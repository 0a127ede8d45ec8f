// Alt letters for the buttons of a dialog: every button, check box and choice gets one, unique
// among the controls that are on the screen together (a letter may come again on another page
// of a tab widget), so that the whole dialog can be worked from the keyboard.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// The text with an Alt letter: its own when it has one that `taken` leaves free, else the
// first free letter that begins a word, else any free letter or digit; the letter chosen is
// added to `taken` (lower case). Unchanged when every letter is taken.
QString WithFreeMnemonic(const QString& text, QString& taken);

// Gives every button of `dialog` that has a text, and every label that names a field, an Alt
// letter of its own.
void AssignMnemonics(QWidget& dialog);

}  // namespace platform
