/*
 * Builds the rows that pair two names, a caption and an enable rule with a call into the
 * EditorController. Each action reaches the controller through the caller's unique_ptr when it
 * runs, so that pointer must outlive the rows, while the controller it holds may be made or
 * replaced after this returns.
 */
#include "organizer/editor_pane/editor_commands.h"

#include "organizer/editor_pane/editor_controller.h"
#include "text_engines/style_codes.h"

std::vector<CommandRow> EditorCommands(const std::unique_ptr<EditorController>& editor) {
    using R = EnableRule;
    const auto& e = editor;
    // The inner lambda keeps `code` by value, as the parameter is gone once `style` returns; `e`
    // still refers to the caller's pointer.
    auto style = [&e](char16_t code) { return [&e, code] { e->StyleBtnClick(code); }; };
    auto insertLink = [&e] { e->InsertHotlinktoFilePopClick(); };
    return {
        {"InsertHotlinktoFile1", "InsertHotlinktoFilePopClick", "Insert &Hot Link to file...", "",
         R::kEditor, insertLink},
        {"InsertHotlinktoFilePop", "InsertHotlinktoFilePopClick", "Insert Hot Link to File...", "",
         R::kAlways, insertLink},
        {"ClearBookmarks1", "ClearBookmarks1Click", "Clear Bookmarks", "", R::kAlways,
         [&e] { e->ClearBookmarks1Click(); }},
        {"BoldBtn", "BoldBtnClick", "B", "", R::kOwn, style(text_engines::kBoldCode)},
        {"ItalicBtn", "ItalicBtnClick", "I", "", R::kOwn, style(text_engines::kItalicCode)},
        {"UnderlineBtn", "UnderlineBtnClick", "U", "", R::kOwn,
         style(text_engines::kUnderlineCode)},
        {"HighlightBtn", "HighlightBtnClick", "H", "", R::kOwn,
         style(text_engines::kHighlightCode)},
        {"AltFontBtn", "AltFontBtnClick", "F", "", R::kOwn, style(text_engines::kAltFontCode)},
        {"GutterBtn", "GutterBtnClick", "#", "", R::kOwn, [&e] { e->GutterBtnClick(); }},
    };
}
