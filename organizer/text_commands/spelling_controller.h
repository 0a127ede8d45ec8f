// Spell checking of the main window: the system's Hunspell dictionary for the user's language
// and the user's CUSTOM.DIC beside the databases, walked through a text with the spelling
// dialog. One checker serves the window's life, so Skip All holds for the run.
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "fileio/file_env.h"
#include "text_engines/dictionary_files.h"
#include "text_engines/text_search.h"

class QPlainTextEdit;
class QWidget;
class SpellDialog;
namespace text_engines {
class SpellChecker;
}
namespace platform {
class Application;
}

class SpellingController : public QObject {
    Q_OBJECT

  public:
    // Where the dictionaries are.
    struct Dictionaries {
        std::string language;              // "en_US"
        std::vector<std::string> folders;  // empty: the system's
        std::string customPath;            // CUSTOM.DIC
        fileio::FileEnv* env = nullptr;
    };

    // The end of a check is said, and adding a word asked, in the application's boxes; the
    // dialog is a child of parent.
    SpellingController(platform::Application& app, Dictionaries dictionaries, QWidget& parent);
    ~SpellingController() override;

    // The dictionary language for the user's locale: its name, English where the locale
    // names no language.
    static std::string LanguageOf(const QLocale& locale);

    // Checks the whole text of an editor with the dialog, then says so when it got to the
    // end. The caret and the selection come back as they were. Without a dictionary for the
    // user's language the text is checked in English, and the status bar says so. A
    // dictionary that cannot be found or read passes as text_engines::SpellingError before
    // anything changes.
    void Check(QPlainTextEdit& editor);

    SpellDialog& Dialog() { return *dialog_; }

  signals:
    // A text for the status bar.
    void statusChanged(const QString& text);

  private:
    text_engines::SpellChecker& Checker();
    text_engines::DictionaryFiles Dictionary();
    // Selects and shows the next unknown word from from_ on; false at the end of the text.
    bool MoveToNext();
    void Replace();
    void Skip(bool all);
    void Add();

    platform::Application& app_;
    Dictionaries dictionaries_;
    SpellDialog* dialog_;
    std::unique_ptr<text_engines::SpellChecker> checker_;
    // Said in the status bar at each check: the language's dictionary is missing.
    QString fallbackNote_;
    // The check under way.
    QPlainTextEdit* editor_ = nullptr;
    text_engines::TextRange word_;
    int from_ = 0;
    bool completed_ = false;
};
