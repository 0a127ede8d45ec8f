// The editor pane of the main window: the inline style buttons, the position panel and the
// enabling of the editor's tool buttons as the caret moves, the gutter and its bookmarks, the
// hot spots (clicks on links and phone numbers), links to files and drops on the editor. It
// reads the document list's shared state and tells of the clicked links and numbers by its
// signals.
#pragma once

#include <QColor>
#include <QObject>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "desktop/drop_effect.h"
#include "platform/tcolor.h"

class DocumentListState;
class FilesChooser;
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

class EditorController : public QObject {
    Q_OBJECT

  public:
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

    // Save and Print follow the list's selected rows and its open document; "Insert Hot Link
    // to File" asks chooser for the files.
    EditorController(const DocumentListState& list, FilesChooser& chooser, Widgets widgets);
    ~EditorController() override;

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

  signals:
    // A click on a link, completed into what the desktop opens (a link or a path).
    void linkClicked(const std::string& target);
    // A click on a phone number, with the number's text ("#:" and all).
    void numberClicked(const std::string& number);

  private:
    void InsertAtCaret(const QString& text);
    // The window's focused control is a text editor.
    bool EditorActive() const;

    const DocumentListState& list_;
    FilesChooser& chooser_;
    Widgets w_;
    std::unique_ptr<desktop::TZVTextTarget> ZVTextTarget1;
};
