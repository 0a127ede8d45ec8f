// The editor pane of the main window: the inline style buttons, the position panel and the
// enabling of the editor's tool buttons as the caret moves, the gutter and its bookmarks, the
// hot spots (clicks on links, phone numbers and template fields), links to files and drops on
// the editor. It reaches the window around it only through what it is given.
#pragma once

#include <QColor>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/drop_effect.h"
#include "platform/tcolor.h"

class MemoEdit;
class MemoGutter;
class QAbstractButton;
class QAction;
class QLabel;
namespace desktop {
class TZVTextTarget;
}

// Sets up the hot spots of an editor: the link classes in the hot-spot colour, then the
// template-field key and the phone-number key in their colours, and highlights again.
void SetHotKeysForMemo(MemoEdit& memo, platform::TColor hotSpotColor,
                       platform::TColor templateColor, platform::TColor phoneColor);

class EditorController {
  public:
    // What the area needs of the window around it.
    struct Window {
        std::function<int()> selectedRows;
        // A document is open in the editor (a row's record, not a damaged one).
        std::function<bool()> documentOpen;
        std::function<bool()> clipboardHasText;
        // The window's active control is a text editor.
        std::function<bool()> editorActive;
        // Hands a link or a path to the desktop, as one argument.
        std::function<void(const std::string& target)> open;
        // A click on a phone number, with the number's text ("#:" and all).
        std::function<void(const std::string& number)> dialNumber;
        // A click on a template field, with its text; nothing happens while unset.
        std::function<void(const std::string& field)> templateFieldClicked;
        // The files chosen for "Insert Hot Link to File"; none when the user cancelled.
        std::function<std::vector<std::string>()> chooseFiles;
    };

    // The widgets of the pane, all owned by the window.
    struct Widgets {
        MemoEdit* memo = nullptr;
        MemoGutter* gutter = nullptr;
        QAbstractButton* gutterBtn = nullptr;
        // Bold, italic, underline, highlight, alternate font.
        std::array<QAbstractButton*, 5> styleBtns{};
        QLabel* lblOffset = nullptr;
        QLabel* lblPar = nullptr;
        QLabel* lblLine = nullptr;
        QLabel* lblCol = nullptr;
        QLabel* lblOverwrite = nullptr;
        QAbstractButton* undoBtn = nullptr;
        QAbstractButton* redoBtn = nullptr;
        QAbstractButton* pasteBtn = nullptr;
        QAbstractButton* copyBtn = nullptr;
        QAbstractButton* cutBtn = nullptr;
        QAbstractButton* printBtn = nullptr;
        // Save on the tool bar and in the File menu.
        QAbstractButton* saveBtn = nullptr;
        QAction* saveItem = nullptr;
    };

    EditorController(Window window, Widgets widgets);
    ~EditorController();

    // The style buttons, by the code of their style.
    void StyleBtnClick(char16_t code);
    // The down state of the style buttons from the styles at the caret.
    void MemoPadStyleChange();
    // The position panel and the tool buttons from the editor's state.
    void MemoPadSelMove();
    void LblOverwriteClick();
    void GutterBtnClick();
    void ClearBookmarks1Click();
    // A click on a hot spot of the editor.
    void MemoPadContext(int context, const std::string& text);
    void InsertHotlinktoFilePopClick();

    // The character offset (paragraph ends counting two) of the position under a point of
    // the editor's viewport.
    int MemoPositionFromPoint(int x, int y) const;
    void ZVTextTarget1DragOver(desktop::TDropEffect effect, int x, int y);
    void ZVTextTarget1Drop(const std::string& dropText);

    desktop::TZVTextTarget& DropTarget() { return *ZVTextTarget1; }

  private:
    void InsertAtCaret(const QString& text);

    Window window_;
    Widgets w_;
    std::unique_ptr<desktop::TZVTextTarget> ZVTextTarget1;
};
