// The document editor of the main window: a plain-text editor whose text is the stored
// document text, paragraphs separated by CR LF and the inline style codes (0x01 to 0x04,
// 0x15) kept in it as characters.
#pragma once

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/document_header.h"
#include "organizer/editor/text_editor.h"
#include "text_engines/style_codes.h"

class CaretBeyondEnd;
class MemoHighlighter;
class QPainter;

// What the main window's areas use of it is their TextEditor; the rest serves the editor pane.
class MemoEdit : public QPlainTextEdit, public TextEditor {
    Q_OBJECT

  public:
    explicit MemoEdit(QWidget* parent = nullptr);

    std::string Text() const override;
    void SetText(std::string_view text, Ends ends = Ends::Kept) override;
    enum class LineEnd : uint8_t { CrLf = 0, Lf = 1, Cr = 2 };
    void Clear() override;
    const QTextDocument& Document() const override { return *document(); }

    // The undo history never clears the modified mark.
    bool Modified() const override { return modified_; }
    void SetModified(bool modified) override;

    bool Enabled() const override { return isEnabled(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    bool IsControl(const QWidget* control) const override { return control == this; }

    // Positions by display line: wrapped lines count separately, counted from 0. Columns and
    // offsets count characters, the inline style codes among them; an offset counts each
    // paragraph end as two characters, as the stored text holds CR LF there.
    int CaretDisplayLine() const override;
    int CaretColumn() const override;
    int TopDisplayLine() const override;
    int CaretOffset() const { return OffsetOf(textCursor()); }
    int OffsetOf(const QTextCursor& cursor) const;
    // Out-of-range values are taken to the nearest position that exists.
    void SetCaretDisplayLine(int line);
    void SetCaretColumn(int column);
    void SetTopDisplayLine(int line);
    void SetCaretOffset(int offset);

    void RestorePositions(const Positions& positions) override;
    bool PositionsPending() const { return pending_.has_value(); }

    const common::Bookmarks& Bookmarks() const override { return bookmarks_; }
    void ClearBookmarks() override { bookmarks_ = {}; }
    void ToggleBookmark(int line, int number) override;

    // The caret, the selection and the edits there (memo_selection.cpp).
    int CaretPosition() const override;
    int AnchorPosition() const override;
    void Select(int anchor, int caret) override;
    QString SelectedText() const override;
    void SelectAll() override { selectAll(); }
    void EnsureCaretVisible() override { ensureCursorVisible(); }
    void ReplaceSelection(const QString& text) override;
    bool DeleteSelection() override;
    void Undo() override { undo(); }
    void Redo() override { redo(); }

    // Colours and fonts that the settings carry. The alternate font takes the text colour
    // as well, so both fonts always share one colour.
    QColor TextColor() const;
    void SetTextColor(const QColor& color);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor& color);
    QColor HighlightTextColor() const { return highlightText_; }
    QColor HighlightBackColor() const { return highlightBack_; }
    void SetHighlightColors(const QColor& text, const QColor& back);
    const QFont& AltFont() const { return altFont_; }
    void SetAltFont(const QFont& font);
    // All of them at once.
    EditorLook Look() const override;
    void SetLook(const EditorLook& look) override;

    // The editor's one highlighter: links, hot spots and the inline styles.
    MemoHighlighter& Highlighter() { return *highlighter_; }

    // Switches one inline style (by its code) on the selection: the selection s becomes code,
    // s, code and stays selected, in the direction it was selected; with none the caret goes
    // between the two codes, so that what is typed next has the style.
    void ToggleStyle(char16_t code);
    // The styles in effect at the caret: those of the character before it.
    text_engines::StyleSet StyleAtCaret() const;

    // The mark drawn after the last character (red until set). The inverse of the background
    // (red, green and blue each complemented) shows on any background.
    QColor EndOfTextMarkColor() const { return endOfTextMark_; }
    void SetEndOfTextMarkColor(const QColor& color);
    static QColor Inverse(const QColor& color);

    // Blanks between the end of the caret's paragraph and the caret: a click or Up/Down beyond
    // a paragraph's end puts the caret there, and the blanks are put into the text only when
    // something is typed, pasted or dropped there. The caret's column counts them.
    int VirtualColumns() const;
    void InsertText(const QString& text) override;
    // Puts the caret at the position under a point of the viewport, beyond the line's end too.
    void PlaceCaretAt(const QPoint& at);

    // The most undo steps kept, and the most characters they may change between them. A step
    // is what one Undo takes back: a typed run, a paste, a Replace All. The text control can
    // only let go of its whole history, so a step that passes either limit empties it; the
    // text and the modified mark stay as they are.
    static constexpr int kUndoSteps = 256;
    static constexpr qsizetype kUndoBytes = 65536;
    // The steps the undo history holds now.
    int UndoSteps() const;
    // While one lives, the changes made count as `chars` characters for the undo limits,
    // for edits of many places in one step (Replace All), which the text control reports as
    // one stretch from the first place to the last.
    class StepSize {
      public:
        StepSize(MemoEdit& memo, qsizetype chars) : memo_(memo) { memo_.stepChars_ = chars; }
        ~StepSize() { memo_.stepChars_.reset(); }
        StepSize(const StepSize&) = delete;
        StepSize& operator=(const StepSize&) = delete;

      private:
        MemoEdit& memo_;
    };
    static constexpr int kCaretWidth = 2;

    bool Overwrite() const { return overwriteMode(); }
    // Also the Insert key switches it; overwriteChanged tells either way.
    void SetOverwrite(bool on);

    // The owner's check of the edits EditKind names runs first, and the edit is left undone
    // when it says no.
    using EditCheck = std::function<bool(EditKind)>;
    void SetEditCheck(EditCheck check) { editCheck_ = std::move(check); }
    bool EditAllowed(EditKind kind) const override { return !editCheck_ || editCheck_(kind); }
    // The owner's check of every change that a key, an input method, a mouse paste, a drop or
    // one of the editor's own edits below makes, whatever part of the text control makes it.
    // A refused change is not made, or taken back together with the other changes of the same
    // key or command, leaving nothing of them in the undo history; the check itself tells
    // the user why.
    using ChangeCheck = std::function<bool(const TextChange&)>;
    void SetChangeCheck(ChangeCheck check) { changeCheck_ = std::move(check); }
    // Runs an edit with its changes checked; false when a change was refused and the edit
    // taken back. `also` names a further position the edit may change besides the selection.
    bool CheckedEdit(const std::function<void()>& edit, std::optional<int> also = std::nullopt);

    // The owner's key hook sees every key press first, and text an input method composed as
    // a key press carrying that text, and returns true when it has dealt with it.
    void SetKeyHook(std::function<bool(QKeyEvent&)> hook) { keyHook_ = std::move(hook); }
    // Whether dragged data comes from an editor's own selection.
    static bool IsOwnDrag(const QMimeData& data);
    // Moves the text that a drag from this editor carries to the caret, as one undo step, when
    // the cut check allows taking it away; false, changing nothing, when the data is not of
    // this editor's drag.
    bool MoveDraggedText(const QMimeData& data);

    // The first paragraph shown, and a paragraph's box in the viewport's coordinates.
    QTextBlock FirstVisibleBlock() const { return firstVisibleBlock(); }
    QRectF BlockBox(const QTextBlock& block) const {
        return blockBoundingGeometry(block).translated(contentOffset());
    }

    // The text position under a point of the viewport and the character it lies on, if any.
    QTextCursor CharacterAt(const QPoint& at) const;

    // The display lines shown: each one's number (from 0) and top in the viewport. The
    // paragraphs before the first one shown have their display lines counted first and those
    // shown get their styles and hot spots, so the work follows what is shown; the gutter
    // asks when it paints. Nothing the editor does while it lays out or styles text asks.
    struct ShownLine {
        int number = 0;
        int top = 0;
    };
    std::vector<ShownLine> ShownLines() const;

  signals:
    // The editor lost the keyboard focus (the open document is saved then).
    void exited();
    // The caret or the selection moved, or the text changed.
    void selMoved();
    void overwriteChanged(bool on);
    // A click (pressed and released on one character) on a hot spot: its context and text.
    void hotSpotClicked(int context, const QString& text);

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // Changes are not checked while an UncheckedEdits lives.
    void BeginUncheckedEdits() override { ++uncheckedDepth_; }
    void EndUncheckedEdits() override { --uncheckedDepth_; }

    // The editor lays out only what it shows; display lines are known once every paragraph
    // is laid out at the present width.
    void LayOutAll() const;
    // Lays out what is needed up to paragraph lastBlock or display line lastLine.
    void LayOutUntil(int lastBlock, int lastLine) const;
    // Paragraphs changed since the last LayOutAll, which it lays out (by paragraph number).
    void MarkChanged(int from, int added);
    // The block holding a display line and the line's number inside it.
    std::pair<QTextBlock, int> BlockOfDisplayLine(int line) const;
    // Gives a paragraph its right display-line count at the present width: laid out with its
    // styles, or without laying it out when it surely fits on one line.
    void CountLines(const QTextBlock& block, const std::array<qreal, 256>& advances,
                    qreal room) const;
    // An upper bound of each Latin-1 character's advance in any font or style the highlighter
    // may give it (style codes at their own advance, as unstyled text shows them); -1 for
    // characters whose room is not known ahead, such as a tab.
    const std::array<qreal, 256>& Advances() const;
    // Highlights a paragraph that is not yet; the edit this makes to its formats is no edit
    // of the text.
    void Highlight(const QTextBlock& block) const;
    void HighlightShown() const;
    // Makes what is shown exact: the display lines of the paragraphs before the first one
    // shown are counted, and the paragraphs shown have their styles and hot spots.
    void PrepareShown() const;
    void KeepCaretShown();
    void ApplyPending();
    void DropPending();
    // A long paragraph holding the caret keeps its shaped text between layouts: the caret's
    // x after a key and every paint of the caret would shape it whole once more.
    void KeepShapesOfCaretParagraph();

    void KeyPress(QKeyEvent* event);
    void ToggleStyleNow(char16_t code);
    void InsertTextNow(const QString& text);
    // A key that the editor answers itself; false for keys left to the text edit.
    bool OwnKey(QKeyEvent* event);
    bool ClipboardKeyAllowed(QKeyEvent* event) const;

    void DrawEndOfTextMark(QPainter& painter) const;
    // The text set (memo_text.cpp): with LF paragraph ends, the end each paragraph had but
    // the last, the commonest of them, the first paragraph that may take more than one
    // display line (-1: none) and whether any character lies outside the basic plane.
    struct OpenedText {
        QString text;
        std::vector<LineEnd> ends;
        // The characters a QTextDocument takes as paragraph or frame marks (U+2029, U+FDD0,
        // U+FDD1): where each stands in the text, by a stand-in, and which it was.
        std::vector<std::pair<int, char16_t>> marks;
        LineEnd lineEnd = LineEnd::CrLf;
        int firstLong = -1;
        bool surrogates = false;
    };
    OpenedText EditorText(QString text) const;
    void KeepLineEnds(const std::vector<LineEnd>& ends);
    void KeepMarks(const std::vector<std::pair<int, char16_t>>& marks);

    // Every change of the text, in one place (memo_edit.cpp).
    void OnContentsChange(int from, int removed, int added);

    // The undo history's steps and the modified mark (memo_undo_history.cpp).
    void NoteUndoStep();
    void NoteChangeForUndo(int removed, int added);
    // Forgets the steps beyond what can be undone now (taken back and never to be redone).
    void ForgetUndoneSteps();
    // Keeps the history within its limits; not while a checked edit may still take back what
    // it changed.
    void LimitUndo();
    void MarkModified();

    // The change check (memo_change_check.cpp).
    // The change a key is about to make, for the keys whose changes the text control may fold
    // into the step before them; checked before the key reaches it.
    bool KeyChangeAllowed(const QKeyEvent& event);
    bool InputChangeAllowed(const QInputMethodEvent& event);
    // Whether the owner's check lets `removed` characters at `from` of the present text be
    // replaced.
    bool ChangeAllowed(int from, int removed);
    bool Check(int from, QStringView removed, bool toParagraphEnd);
    // A change of the text narrowed to what differs from the kept text: at `from`, `removed`
    // characters taken out (`taken`, when the kept text holds them) and `added` put in. Where
    // repeated characters leave the place open, the same change could stand anywhere from
    // `from` to `from + slide`.
    struct Change {
        int from = 0;
        int removed = 0;
        int added = 0;
        int slide = 0;
        std::optional<QString> taken;
    };
    // The change behind a reported one; none when the text is what it was.
    std::optional<Change> ChangeIn(int from, int removed, int added) const;
    void CheckChange(const Change& change);
    // Keeps the text round the selection (and `also`) as it is before the changes.
    void CoverInSnapshot(std::optional<int> also);
    void UpdateSnapshot(int from, int removed, int added);
    bool CloseCheckScope();
    // A drag that this editor started and that ended elsewhere: the text control takes the
    // dragged text away after a move, which the editor puts back, so that its drags copy.
    void KeepTextAfterDrag(int undoBefore, bool modifiedBefore);

    common::Bookmarks bookmarks_{};
    MemoHighlighter* highlighter_ = nullptr;
    EditCheck editCheck_;
    std::function<bool(QKeyEvent&)> keyHook_;
    // The character a left press fell on, until the release.
    std::optional<int> pressedCharacter_;
    // Whether the text may hold characters outside the basic plane, which offsets must count
    // as one; while it cannot, an offset needs no walk over the text.
    bool maybeSurrogates_ = false;
    // What LayOutAll still has to lay out: paragraphs dirtyFrom_ to dirtyTo_, and all of them
    // when the width or the font differs from those of the last one.
    mutable int dirtyFrom_ = 0;
    mutable int dirtyTo_ = std::numeric_limits<int>::max();
    mutable qreal laidOutWidth_ = -1;
    mutable QFont laidOutFont_;
    int laidOutBlocks_ = 1;
    mutable bool highlighting_ = false;
    // The paragraph being highlighted.
    mutable QTextBlock styling_;
    // At the start of the paragraph whose shaped text is kept (KeepShapesOfCaretParagraph): a
    // cursor follows the edits, where a paragraph's handle would outlive the paragraph.
    QTextCursor shapesKept_;
    bool settingText_ = false;
    mutable std::optional<std::array<qreal, 256>> advances_;
    mutable QFont advancesFont_;
    mutable QFont advancesAltFont_;
    std::optional<Positions> pending_;
    bool applying_ = false;
    QColor highlightText_;
    QColor highlightBack_;
    QColor endOfTextMark_{Qt::red};
    // The caret beyond a paragraph's end; a child of the editor.
    CaretBeyondEnd* beyond_ = nullptr;
    // The data and the selection of the drag this editor started last.
    mutable QPointer<QMimeData> dragData_;
    mutable QTextCursor dragSource_;
    bool modified_ = false;
    // The commonest paragraph end of the text set, and whether some paragraphs have another.
    LineEnd lineEnd_ = LineEnd::CrLf;
    bool mixedLineEnds_ = false;
    // Whether the text set held characters kept by stand-ins (OpenedText::marks).
    bool marks_ = false;
    // The steps of the undo history, oldest first: the text control's undo count at each
    // step's end and the characters the step changed.
    struct UndoStep {
        int end = 0;
        qsizetype chars = 0;
    };
    std::vector<UndoStep> undoSteps_;
    // The text control's undo count when its changes were last seen.
    int seenUndoCount_ = 0;
    // What the changes under way count for the limits, when told (StepSize).
    std::optional<qsizetype> stepChars_;

    ChangeCheck changeCheck_;
    // The checked edits under way, innermost last.
    struct CheckScope {
        int undoAtStart = 0;
        bool modifiedAtStart = false;
        int anchor = 0;
        int position = 0;
        bool refused = false;
    };
    std::vector<CheckScope> checkScopes_;
    int uncheckedDepth_ = 0;
    // The text from document position snapshotFrom_ on as it was before each change, while
    // checked edits are under way (-1: none kept).
    int snapshotFrom_ = -1;
    QString snapshot_;
    // A drag started by this editor is under way, and whether the text control took text
    // away after it; moves made by the editor itself within the drag are not that.
    mutable bool dragging_ = false;
    bool draggedTextTaken_ = false;
    bool movingDraggedText_ = false;
    QFont altFont_;
};
