/*
 * Walks the editor's text from one unknown word to the next while a modal dialog is open. Check
 * prepares the state and enters the dialog's loop; Replace, Skip and Add then run inside that
 * loop, each setting from_ to where the search goes on and calling MoveToNext. MoveToNext shows
 * the next word or, when there is none, closes the dialog, which lets Check finish. editor_ is set
 * only while Check is walking, so those steps must not run outside it.
 */
#include "organizer/text_commands/spelling_controller.h"

#include <QPlainTextEdit>
#include <optional>
#include <string_view>

#include "common/scope_exit.h"
#include "organizer/text_commands/editor_text.h"
#include "organizer/text_commands/spell_dialog.h"
#include "platform/application.h"
#include "text_engines/custom_dictionary.h"
#include "text_engines/dictionary_files.h"
#include "text_engines/spell_checker.h"
#include "text_engines/spelling_error.h"

namespace {

// The language checked where the user's has no dictionary, and where the locale names none.
constexpr std::string_view kEnglish = "en_US";

}  // namespace

SpellingController::SpellingController(platform::Application& app, Dictionaries dictionaries,
                                       QWidget& parent)
    : app_(app), dictionaries_(std::move(dictionaries)), dialog_(new SpellDialog(&parent)) {
    auto guarded = [](auto step) { return [step] { platform::Guard(step); }; };
    QObject::connect(dialog_, &SpellDialog::replaceWord, dialog_, guarded([this] { Replace(); }));
    QObject::connect(dialog_, &SpellDialog::skip, dialog_, guarded([this] { Skip(false); }));
    QObject::connect(dialog_, &SpellDialog::skipAll, dialog_, guarded([this] { Skip(true); }));
    QObject::connect(dialog_, &SpellDialog::addWord, dialog_, guarded([this] { Add(); }));
}

SpellingController::~SpellingController() = default;

// A locale such as German for Germany gives "de_DE"; the C locale has no language to name a
// dictionary by, so English stands in.
std::string SpellingController::LanguageOf(const QLocale& locale) {
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) {
        return std::string(kEnglish);
    }
    return locale.name().toStdString();
}

// Looks for the user's language first and falls back to English on failure. A language starting
// with "en" gets no fallback: if "en_GB" is missing, that error goes to the caller.
text_engines::DictionaryFiles SpellingController::Dictionary() {
    const std::vector<std::string> folders = dictionaries_.folders.empty()
                                                 ? text_engines::SystemDictionaryFolders()
                                                 : dictionaries_.folders;
    try {
        return text_engines::FindDictionary(dictionaries_.language, folders);
    } catch (const text_engines::SpellingError&) {
        // Checked in English rather than not at all; without English either, the language's
        // own dictionary is the one reported missing.
        if (dictionaries_.language.starts_with(kEnglish.substr(0, 2))) throw;
        std::optional<text_engines::DictionaryFiles> english;
        try {
            english = text_engines::FindDictionary(kEnglish, folders);
        } catch (const text_engines::SpellingError&) {
        }
        // The inner handler has ended by now, so this rethrows the first error, about the user's
        // own language.
        if (!english) throw;
        fallbackNote_ =
            QString::fromStdString("No dictionary for the language " + dictionaries_.language +
                                   " is installed: the spelling is checked in "
                                   "English.");
        return *english;
    }
}

text_engines::SpellChecker& SpellingController::Checker() {
    // Made at the first check and kept for later ones. If the dictionary lookup throws, the
    // pointer stays null and the next check tries again.
    if (checker_ == nullptr) {
        checker_ = std::make_unique<text_engines::SpellChecker>(*dictionaries_.env, Dictionary(),
                                                                dictionaries_.customPath);
    }
    return *checker_;
}

void SpellingController::Check(QPlainTextEdit& editor) {
    // Called first so that a missing dictionary throws before the selection or any state of the
    // walk is touched.
    Checker();
    if (!fallbackNote_.isEmpty()) emit statusChanged(fallbackNote_);
    editor_ = &editor;
    word_ = {};
    from_ = 0;
    completed_ = false;
    {
        // The block ends before the completion message, so the user's selection is already back
        // when that appears. The guard also covers an exception.
        const text_engines::Selection kept = editor_text::StoredSelection(editor);
        common::ScopeExit restore([&] {
            editor_ = nullptr;
            editor_text::SetStoredSelection(editor, kept);
            editor.ensureCursorVisible();
        });
        // With no unknown word at all, the dialog is not opened.
        if (MoveToNext()) dialog_->exec();
    }
    // Still false when the user closed the dialog early, and then nothing is said.
    if (completed_) app_.messages().Show(text_engines::SpellCheckCompleteMessage().toStdString());
}

bool SpellingController::MoveToNext() {
    // Read again for each step, because a replacement changes the text.
    const QString text = editor_text::StoredText(*editor_->document());
    const auto found = checker_->NextMisspelled(text, from_);
    if (!found) {
        completed_ = true;
        // Ends the exec loop in Check when a later word was the last; on the first call no loop is
        // running yet, and the false result keeps it from starting.
        dialog_->accept();
        return false;
    }
    word_ = *found;
    editor_text::SetStoredSelection(*editor_, {word_.start, word_.end()});
    editor_->ensureCursorVisible();
    const QString word = text.mid(word_.start, word_.length);
    dialog_->ShowWord(word, checker_->Suggestions(word));
    return true;
}

void SpellingController::Replace() {
    const QString replacement = Dialog().Replacement();
    editor_text::ApplyEdits(*editor_, {{word_, replacement}});
    // Goes on behind the new text, so the replacement is not checked itself: a word at 10 replaced
    // by five characters continues at 15.
    from_ = word_.start + static_cast<int>(replacement.size());
    MoveToNext();
}

void SpellingController::Skip(bool all) {
    // The checker must know the word before the search goes on, or its next occurrence could be
    // shown again.
    if (all) checker_->IgnoreAll(dialog_->Word());
    from_ = word_.end();
    MoveToNext();
}

void SpellingController::Add() {
    const QString word = dialog_->Word();
    const QString question =
        QStringLiteral("Add \"%1\" to %2?")
            .arg(word, QString::fromLatin1(text_engines::kCustomDictionaryName));
    if (app_.messages().Ask(platform::BoxKind::kConfirmation, question.toStdString()) !=
        platform::Answer::kYes) {
        // Anything but Yes leaves from_ alone, and the dialog stays on the same word.
        return;
    }
    checker_->AddToCustom(word);
    from_ = word_.end();
    MoveToNext();
}
