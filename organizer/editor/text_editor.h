// The document editor as the main window's areas use it: its text, the modified mark, the
// positions and bookmarks a stored document keeps, the caret and the selection, the edits the
// commands make there, undo and redo, and its fonts and colours. The editor widget implements
// it; an area is given this, never the widget.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

#include "common/document_header.h"

class QTextDocument;
class QWidget;

// The fonts and colours of an editor: the options dialog shows and sets them, and printing
// draws the text in them. The alternate font takes the text colour as well.
struct EditorLook {
    QFont font;
    QFont altFont;
    QColor fontColor;
    QColor windowColor;
    QColor highlightText;
    QColor highlightBack;
};

class TextEditor {
  public:
    virtual ~TextEditor() = default;

    // ---- The text
    // The whole text as stored: UTF-8, paragraphs separated by CR LF, or by the lone LF or
    // CR that ended them in the text that was set.
    virtual std::string Text() const = 0;
    // Replaces the whole text; CR LF, LF and a lone CR all end a paragraph. A stored text
    // keeps each paragraph's own end; new text (from a drop, for a new document) gets CR LF.
    enum class Ends { Kept, CrLf };
    virtual void SetText(std::string_view text, Ends ends = Ends::Kept) = 0;
    // Empties the editor; the emptied editor counts as unmodified.
    virtual void Clear() = 0;
    // The text as the user sees it, one paragraph to a block: what is looked at paragraph by
    // paragraph (template fields round the caret) and what is printed.
    virtual const QTextDocument& Document() const = 0;
    // Whether the text changed since it was put in or saved: set by every change of the text
    // (an undo and a redo too) and by a bookmark, cleared only by SetModified(false), Clear
    // and SetText.
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;

    // ---- Whether it takes text, and the focus
    // A disabled editor holds no document the user may edit.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Gives the editor the keyboard focus, as a command does that the user goes on from by
    // typing.
    virtual void SetFocus() = 0;
    // Whether a control of the window (as the active control tracker names it) is this
    // editor.
    virtual bool IsControl(const QWidget* control) const = 0;

    // ---- What a stored document keeps of the editor
    // Positions by display line: wrapped lines count separately, counted from 0; columns
    // count characters, the inline style codes among them.
    virtual int CaretDisplayLine() const = 0;
    virtual int CaretColumn() const = 0;
    virtual int TopDisplayLine() const = 0;
    // The stored positions of a document just opened. Display lines depend on the width the
    // text wraps at, so they are applied now and again each time the editor gets a new size,
    // until the user moves the caret, scrolls or edits; until then the position getters give
    // these values back, so that saving an untouched document keeps what it had.
    struct Positions {
        std::optional<int> caretLine;
        std::optional<int> caretColumn;
        std::optional<int> topLine;
    };
    virtual void RestorePositions(const Positions& positions) = 0;
    // Bookmark n (0 to 9) and the display line it marks.
    virtual const common::Bookmarks& Bookmarks() const = 0;
    virtual void ClearBookmarks() = 0;
    // A line holds at most one bookmark: toggling n where it is takes it off; on a line that
    // carries another bookmark nothing happens; else n is set there, leaving its old line.
    virtual void ToggleBookmark(int line, int number) = 0;

    // ---- The caret and the selection
    // Positions in Document(): a paragraph end counts one there (in the stored text, two).
    // The selection runs from the anchor to the caret.
    virtual int CaretPosition() const = 0;
    virtual int AnchorPosition() const = 0;
    virtual void Select(int anchor, int caret) = 0;
    bool HasSelection() const { return AnchorPosition() != CaretPosition(); }
    // The selected text, paragraph ends as U+2029.
    virtual QString SelectedText() const = 0;
    virtual void SelectAll() = 0;
    // Scrolls the caret into view.
    virtual void EnsureCaretVisible() = 0;

    // ---- Edits
    // Inserts at the caret, replacing the selection, after the blanks beyond the line's end
    // that the caret stands on (a click beyond a paragraph's end puts it there).
    virtual void InsertText(const QString& text) = 0;
    // Replaces the selection (or inserts at the caret) with text, U+2029 ending a paragraph;
    // the caret follows it.
    virtual void ReplaceSelection(const QString& text) = 0;
    // Takes the selection out as one checked edit: false, and nothing changed, when the change
    // check refused it.
    virtual bool DeleteSelection() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;

    // ---- The owner's checks of edits
    // The edits that the editor's own keys, middle-click paste and drags within the editor
    // make, which the owner's edit check allows or refuses, so that these ways in pass the
    // same checks as the editing commands.
    enum class EditKind { Cut, Copy, Paste, Delete, DragMove };
    virtual bool EditAllowed(EditKind kind) const = 0;
    // A change of the text as the owner's change check sees it: at document position `from`,
    // `removed` is taken out (paragraph ends as U+2029) and text put in its place. `before` is
    // the changed paragraph's text up to `from`; `removedToParagraphEnd` tells whether what is
    // taken out reaches the end of a paragraph or of the text.
    struct TextChange {
        int from = 0;
        QStringView before;
        QStringView removed;
        bool removedToParagraphEnd = false;
    };
    // While one lives, changes of the text are not checked: undo and redo, which only bring
    // back text the user had, and the commands free to change any text.
    class UncheckedEdits {
      public:
        explicit UncheckedEdits(TextEditor& editor) : editor_(editor) {
            editor_.BeginUncheckedEdits();
        }
        ~UncheckedEdits() { editor_.EndUncheckedEdits(); }
        UncheckedEdits(const UncheckedEdits&) = delete;
        UncheckedEdits& operator=(const UncheckedEdits&) = delete;

      private:
        TextEditor& editor_;
    };

    // ---- Fonts and colours
    virtual EditorLook Look() const = 0;
    virtual void SetLook(const EditorLook& look) = 0;

  private:
    // Nest: an edit inside another's scope stays unchecked until the outer one ends.
    virtual void BeginUncheckedEdits() = 0;
    virtual void EndUncheckedEdits() = 0;
};
