// The main window's side of find and replace, printing and spelling: the areas are made here
// from what they use, and the status text they give goes to the status bar.
#include "organizer/text_commands/editing_area.h"

#include "organizer/documents/document_list_state.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "text_engines/custom_dictionary.h"
#include "ui_main_form.h"

void TForm1::CreateEditingArea() {
    editing_ = std::make_unique<EditingArea>();
    platform::Application& app = *platform::Application::Instance();

    editing_->findReplace = std::make_unique<FindReplaceController>(app, *ui->MemoPad, *this,
                                                                    commands_->Action("FindNext1"));

    editing_->print =
        std::make_unique<PrintController>(app, *listState_, context_.printers, *ui->MemoPad);

    SpellingController::Dictionaries dictionaries;
    dictionaries.language = SpellingController::LanguageOf(context_.locale);
    dictionaries.folders = context_.dictionaryFolders;
    dictionaries.customPath = context_.dataFolder + text_engines::kCustomDictionaryName;
    dictionaries.env = context_.fileEnv;
    editing_->spelling = std::make_unique<SpellingController>(app, std::move(dictionaries), *this);
    connect(editing_->spelling.get(), &SpellingController::statusChanged, this,
            [this](const QString& text) { SetStatus(text.toStdString()); });
}
