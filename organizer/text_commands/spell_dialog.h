// The spelling dialog: the word the dictionaries do not know, what to put in its place and the
// dictionary's suggestions, with Replace, Skip, Skip All, Add and Close. It only shows and
// reports; the spelling area walks the text.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QListWidget;

class SpellDialog : public QDialog {
    Q_OBJECT

  public:
    explicit SpellDialog(QWidget* parent);

    // Shows a word with its suggestions; the first suggestion, else the word, is offered as
    // the replacement.
    void ShowWord(const QString& word, const std::vector<QString>& suggestions);
    QString Word() const;
    QString Replacement() const;
    QStringList Suggestions() const;

  signals:
    void replaceWord();
    void skip();
    void skipAll();
    void addWord();

  private:
    QLineEdit* notFound_ = nullptr;
    QLineEdit* replacement_ = nullptr;
    QListWidget* suggestions_ = nullptr;
};
