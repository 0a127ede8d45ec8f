// The find dialog and the replace dialog: modeless, kept for the window's life so that their
// text and options stay between uses. Their search buttons work only while there is a text to
// search for.
#pragma once

#include <QDialog>
#include <QString>

#include "text_engines/text_search.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class SearchDialog : public QDialog {
    Q_OBJECT

  public:
    enum class Kind { kFind, kReplace };

    SearchDialog(Kind kind, QWidget* parent);

    QString FindText() const;
    // The replace dialog's replacement; empty for the find dialog.
    QString ReplaceText() const;
    text_engines::SearchOptions Options() const;

    // Shows the dialog in front, its search text selected for typing over.
    void Present();

  signals:
    void findNext();
    void replace();
    void replaceAll();

  private:
    void EnableButtons();

    QLineEdit* findText_ = nullptr;
    QLineEdit* replaceText_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QRadioButton* down_ = nullptr;
    QPushButton* findNextBtn_ = nullptr;
    QPushButton* replaceBtn_ = nullptr;
    QPushButton* replaceAllBtn_ = nullptr;
};
