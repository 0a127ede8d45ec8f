/*
 * Builds either dialog from its form and reports button clicks as signals, leaving the search to
 * whoever is connected. The replace widgets are null in the find dialog, and the methods that
 * touch them test for that.
 */
#include "organizer/text_commands/search_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui_find_dialog.h"
#include "ui_replace_dialog.h"

SearchDialog::SearchDialog(Kind kind, QWidget* parent) : QDialog(parent) {
    // Both forms name their widgets alike; the replace form only adds to the find form.
    if (kind == Kind::kFind) {
        // The form object only holds pointers, and the widgets belong to the dialog, so it may go
        // at the end of the block. They are then found by object name; renaming one in the form
        // would leave its pointer null.
        Ui::TFindDialog form;
        form.setupUi(this);
    } else {
        Ui::TReplaceDialog form;
        form.setupUi(this);
    }
    findText_ = findChild<QLineEdit*>("FindText");
    replaceText_ = findChild<QLineEdit*>("ReplaceText");
    matchCase_ = findChild<QCheckBox*>("MatchCase");
    wholeWord_ = findChild<QCheckBox*>("WholeWord");
    down_ = findChild<QRadioButton*>("Down");
    findNextBtn_ = findChild<QPushButton*>("FindNextBtn");
    replaceBtn_ = findChild<QPushButton*>("ReplaceBtn");
    replaceAllBtn_ = findChild<QPushButton*>("ReplaceAllBtn");

    connect(findText_, &QLineEdit::textChanged, this, [this] { EnableButtons(); });
    connect(findNextBtn_, &QPushButton::clicked, this, &SearchDialog::findNext);
    if (replaceBtn_ != nullptr) {
        connect(replaceBtn_, &QPushButton::clicked, this, &SearchDialog::replace);
        connect(replaceAllBtn_, &QPushButton::clicked, this, &SearchDialog::replaceAll);
    }
    // Needed once by hand, because textChanged does not fire until the text first changes.
    EnableButtons();
}

QString SearchDialog::FindText() const {
    return findText_->text();
}

QString SearchDialog::ReplaceText() const {
    return replaceText_ != nullptr ? replaceText_->text() : QString();
}

text_engines::SearchOptions SearchDialog::Options() const {
    return {down_->isChecked(), matchCase_->isChecked(), wholeWord_->isChecked()};
}

void SearchDialog::Present() {
    // Showing does nothing for a dialog that is already open; raising and activating bring that
    // one to the front.
    show();
    raise();
    activateWindow();
    findText_->setFocus();
    findText_->selectAll();
}

void SearchDialog::EnableButtons() {
    // Nothing to search for: an empty Replace All would never end.
    const bool can = text_engines::CanSearch(findText_->text());
    for (QPushButton* button : {findNextBtn_, replaceBtn_, replaceAllBtn_}) {
        if (button != nullptr) button->setEnabled(can);
    }
}
