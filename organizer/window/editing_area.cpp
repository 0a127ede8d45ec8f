// The main window's side of find and replace, printing and spelling: the areas are made here,
// and reach the window only through what is given to them here.
#include "organizer/text_commands/editing_area.h"

#include "common/text_decoding.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/window/main_form.h"
#include "platform/app_paths.h"
#include "platform/application.h"
#include "text_engines/custom_dictionary.h"
#include "ui_main_form.h"

namespace {

void ShowMessage(const QString& text) {
    platform::Application::Instance()->messages().Show(text.toStdString());
}

}  // namespace

void TForm1::CreateEditingArea() {
    editing_ = std::make_unique<EditingArea>();

    FindReplaceController::Window search;
    search.show = ShowMessage;
    search.activate = [this] { activateWindow(); };
    editing_->findReplace = std::make_unique<FindReplaceController>(
        std::move(search), *ui->MemoPad, *this, commands_->Action("FindNext1"));

    PrintController::Window print;
    print.documentName = [this] { return common::TextFromBytes(listState_->CurrentName()); };
    print.show = ShowMessage;
    print.printers = context_.printers;
    print.jobFolder = [] { return platform::TempFolder() + "/"; };
    editing_->print = std::make_unique<PrintController>(std::move(print), *ui->MemoPad);

    SpellingController::Window spelling;
    spelling.show = ShowMessage;
    spelling.confirm = [](const QString& text) {
        return platform::Application::Instance()->messages().Ask(
                   platform::BoxKind::kConfirmation, text.toStdString()) == platform::Answer::kYes;
    };
    spelling.setStatus = [this](const QString& text) { SetStatus(text.toStdString()); };
    SpellingController::Dictionaries dictionaries;
    dictionaries.language = SpellingController::LanguageOf(context_.locale);
    dictionaries.folders = context_.dictionaryFolders;
    dictionaries.customPath = context_.dataFolder + text_engines::kCustomDictionaryName;
    dictionaries.env = context_.fileEnv;
    editing_->spelling =
        std::make_unique<SpellingController>(std::move(spelling), std::move(dictionaries), *this);
}
