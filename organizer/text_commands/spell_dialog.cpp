/*
 * Fills the spelling form with one word at a time and passes its buttons on as signals. The fields
 * themselves hold the state: the methods read the word, replacement and suggestions back from the
 * widgets. ShowWord must therefore run before a signal is acted on.
 */
#include "organizer/text_commands/spell_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ui_spell_dialog.h"

SpellDialog::SpellDialog(QWidget* parent) : QDialog(parent) {
    Ui::TSpellDialog form;
    form.setupUi(this);
    notFound_ = form.NotFoundEdit;
    replacement_ = form.ReplaceEdit;
    suggestions_ = form.SuggestionList;
    connect(form.ReplaceBtn, &QPushButton::clicked, this, &SpellDialog::replaceWord);
    connect(form.SkipBtn, &QPushButton::clicked, this, &SpellDialog::skip);
    connect(form.SkipAllBtn, &QPushButton::clicked, this, &SpellDialog::skipAll);
    connect(form.AddBtn, &QPushButton::clicked, this, &SpellDialog::addWord);
    // A suggestion picked becomes the replacement; a double-click replaces with it at once.
    connect(suggestions_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // Clearing the list also reports a change, with an empty text; taking it over would wipe
        // the replacement.
        if (!text.isEmpty()) replacement_->setText(text);
    });
    connect(suggestions_, &QListWidget::itemDoubleClicked, this, &SpellDialog::replaceWord);
}

void SpellDialog::ShowWord(const QString& word, const std::vector<QString>& suggestions) {
    notFound_->setText(word);
    suggestions_->clear();
    for (const QString& suggestion : suggestions) suggestions_->addItem(suggestion);
    // Without suggestions the word itself is offered, ready to be corrected by hand. Selecting row
    // 0 afterwards reports the first suggestion again, which leaves the same text in place.
    replacement_->setText(suggestions.empty() ? word : suggestions.front());
    if (!suggestions.empty()) suggestions_->setCurrentRow(0);
    replacement_->setFocus();
    replacement_->selectAll();
}

QString SpellDialog::Word() const {
    return notFound_->text();
}

QString SpellDialog::Replacement() const {
    return replacement_->text();
}

QStringList SpellDialog::Suggestions() const {
    QStringList out;
    for (int i = 0; i < suggestions_->count(); ++i) out << suggestions_->item(i)->text();
    return out;
}
