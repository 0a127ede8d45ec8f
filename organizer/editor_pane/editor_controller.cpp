/*
 * Joins the memo to the widgets round it: gutter, status labels, tool bar buttons and the window's
 * drop target. The constructor wires the memo's signals, and four of them lead to MemoPadSelMove,
 * which reads the state afresh from the memo, the clipboard and the document list and sets labels
 * and buttons from it. Button clicks and drops go the other way, into the memo's own methods, with
 * links and plain drops passing through InsertAtCaret. Clicks on links and phone numbers leave as
 * signals for others to act on.
 */
#include "organizer/editor_pane/editor_controller.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTextBlock>
#include <filesystem>

#include "desktop/text_target.h"
#include "organizer/commands/clipboard_text.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/open_document.h"
#include "organizer/editor/hot_spot_link.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/memo_gutter.h"
#include "organizer/editor/memo_highlighter.h"
#include "organizer/files_chooser.h"
#include "organizer/widget_event_hook.h"
#include "platform/application.h"
#include "text_engines/paragraph_spans.h"

namespace {

constexpr std::array<char16_t, 5> kStyleCodes{
    text_engines::kBoldCode, text_engines::kItalicCode, text_engines::kUnderlineCode,
    text_engines::kHighlightCode, text_engines::kAltFontCode};

// A null button is passed over, so a pane may lack any of the buttons set through here.
void SetEnabled(QAbstractButton* button, bool on) {
    if (button != nullptr) button->setEnabled(on);
}

}  // namespace

// Link classes are recoloured in place, while the list of start and stop keys is built anew and
// replaces the old one. Both are set before RestyleAll, which would otherwise style the text with
// the old looks. Key colours are resolved against the memo's palette as it is at this call.
void SetHotKeysForMemo(MemoEdit& memo, platform::TColor hotSpotColor,
                       platform::TColor templateColor, platform::TColor phoneColor) {
    MemoHighlighter& highlighter = memo.Highlighter();
    const QPalette palette = memo.palette();
    for (desktop::TLinkClass linkClass :
         {desktop::TLinkClass::WebURL, desktop::TLinkClass::EmailURL, desktop::TLinkClass::NNTP_URL,
          desktop::TLinkClass::FileURL, desktop::TLinkClass::OtherURL}) {
        // Read, changed and written back, so that the class's other settings stay as they were.
        desktop::THighlightInfo info = highlighter.Info(linkClass);
        info.Foreground = hotSpotColor;
        highlighter.SetInfo(linkClass, info);
    }
    std::vector<MemoHighlighter::KeyLook> looks;
    for (const text_engines::StartStopKey& key : text_engines::EditorHotKeys()) {
        // Template fields keep the I-beam set here, since clicking them does nothing; phone
        // numbers, which can be clicked, get the arrow below.
        MemoHighlighter::KeyLook look{key, {}, Qt::IBeamCursor};
        if (key.context == text_engines::kPhoneNumberContext) {
            look.foreground = platform::ColorFromTColor(phoneColor, palette);
            look.cursor = Qt::ArrowCursor;
        } else {
            look.foreground = platform::ColorFromTColor(templateColor, palette);
        }
        looks.push_back(look);
    }
    highlighter.SetKeys(std::move(looks));
    highlighter.RestyleAll();
    memo.viewport()->update();
}

EditorController::EditorController(const DocumentListState& list, FilesChooser& chooser,
                                   Widgets widgets)
    : list_(list), chooser_(chooser), w_(widgets) {
    MemoEdit* memo = w_.memo;
    w_.gutter->SetMemo(memo);
    // The captions show their styles.
    const std::array<QFont, 5> captionFonts = [] {
        // The copies carry the bold along: italic is bold italic and highlight is plain bold,
        // while underline starts from a new font and is not bold. The order of the returned array
        // must match styleBtns.
        QFont b("Times New Roman");
        b.setBold(true);
        QFont i = b;
        i.setItalic(true);
        QFont u("Times New Roman");
        u.setUnderline(true);
        QFont h = b;
        QFont f("Courier New");
        f.setBold(true);
        return std::array<QFont, 5>{b, i, u, h, f};
    }();
    for (std::size_t n = 0; n < w_.styleBtns.size(); ++n) {
        if (w_.styleBtns[n] != nullptr) w_.styleBtns[n]->setFont(captionFonts[n]);
    }
    if (QAbstractButton* h = w_.styleBtns[3]) {
        // Red while the button can be pressed; greyed out like the others when it cannot.
        QPalette p = h->palette();
        p.setColor(QPalette::Active, QPalette::ButtonText, Qt::red);
        p.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::red);
        h->setPalette(p);
    }

    // The label is the connection's context, so the connection ends with the label or the memo,
    // not with this controller; the controller must live as long as both can still signal.
    QObject::connect(memo, &MemoEdit::selMoved, w_.lblOffset,
                     [this] { platform::Guard([this] { MemoPadSelMove(); }); });
    // Undo, redo and the modified mark can change while the caret stays put, so their signals
    // refresh the buttons too.
    QObject::connect(memo, &QPlainTextEdit::undoAvailable, w_.lblOffset,
                     [this] { platform::Guard([this] { MemoPadSelMove(); }); });
    QObject::connect(memo, &QPlainTextEdit::redoAvailable, w_.lblOffset,
                     [this] { platform::Guard([this] { MemoPadSelMove(); }); });
    QObject::connect(memo, &QPlainTextEdit::modificationChanged, w_.lblOffset,
                     [this] { platform::Guard([this] { MemoPadSelMove(); }); });
    QObject::connect(memo, &MemoEdit::overwriteChanged, w_.lblOverwrite,
                     [this](bool on) { w_.lblOverwrite->setText(on ? "OVERWRITE" : "INSERT"); });
    QObject::connect(memo, &MemoEdit::hotSpotClicked, w_.lblOffset,
                     [this](int context, const QString& text) {
                         platform::Guard([&] { MemoPadContext(context, text.toStdString()); });
                     });
    // Only the release of a mouse button switches the mode, and it is reported as handled; every
    // other event is answered with false.
    WidgetEventHook::Install(w_.lblOverwrite, [this](QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        platform::Guard([this] { LblOverwriteClick(); });
        return true;
    });

    // The window is looked up once, here, so the memo must already sit in its final window when
    // the controller is made.
    ZVTextTarget1 = std::make_unique<desktop::TZVTextTarget>(memo->window());
    ZVTextTarget1->SetAcceptTextFormats({desktop::TDropTextFormat::dtfURL,
                                         desktop::TDropTextFormat::dtfText,
                                         desktop::TDropTextFormat::dtfFiles});
    ZVTextTarget1->SetAcceptorControl(memo);
    ZVTextTarget1->OnDragOver = [this](desktop::TZVTextTarget&, desktop::TDropEffect effect,
                                       int32_t x,
                                       int32_t y) { ZVTextTarget1DragOver(effect, x, y); };
    // The drop's coordinates are not used: the drag over the memo has already put the caret where
    // the text is to go.
    ZVTextTarget1->OnDrop = [this](desktop::TZVTextTarget&, QWidget*, const std::string& text,
                                   int32_t, int32_t) { ZVTextTarget1Drop(text); };
}

EditorController::~EditorController() = default;

void EditorController::StyleBtnClick(char16_t code) {
    w_.memo->ToggleStyle(code);
    // The buttons are set from the memo's answer rather than from the click, so they show the
    // style that really holds at the caret.
    MemoPadStyleChange();
}

void EditorController::MemoPadStyleChange() {
    const text_engines::StyleSet s = w_.memo->StyleAtCaret();
    // Same order as styleBtns; a change to one needs the same change to the other.
    const std::array<bool, 5> down{s.bold, s.italic, s.underline, s.highlight, s.altFont};
    for (std::size_t n = 0; n < down.size(); ++n) {
        if (w_.styleBtns[n] != nullptr) w_.styleBtns[n]->setChecked(down[n]);
    }
}

void EditorController::MemoPadSelMove() {
    MemoEdit& memo = *w_.memo;
    w_.lblOffset->setText(QString::number(memo.CaretOffset()));
    w_.lblPar->setText(QString::number(memo.textCursor().blockNumber() + 1));
    w_.lblLine->setText(QString::number(memo.CaretDisplayLine() + 1));
    w_.lblCol->setText(QString::number(memo.CaretColumn() + 1));
    MemoPadStyleChange();

    QTextDocument* document = memo.document();
    SetEnabled(w_.redoBtn, document->isRedoAvailable());
    SetEnabled(w_.undoBtn, document->isUndoAvailable());
    const bool active = EditorActive();
    SetEnabled(w_.pasteBtn, active && ClipboardHoldsText());
    const bool selected = memo.textCursor().hasSelection();
    SetEnabled(w_.copyBtn, selected && active);
    SetEnabled(w_.cutBtn, selected && active);
    const int rows = list_.SelectedCount();
    SetEnabled(w_.printBtn, !document->isEmpty() && rows == 1);
    // Only offered for the one document a single selected row shows. An edit is never lost
    // for it: every change of row or category and every close still saves it first.
    // The open document is a row's record, not a damaged one.
    const OpenDocument& open = list_.Open();
    // IsOpen is asked before Key, so the key is used only when a document is open. With two rows
    // selected the result is false, however much was changed.
    const bool saveable =
        memo.Modified() && rows == 1 && open.IsOpen() && !open.IsDamaged(open.Key());
    SetEnabled(w_.saveBtn, saveable);
    if (w_.saveItem != nullptr) w_.saveItem->setEnabled(saveable);
}

void EditorController::LblOverwriteClick() {
    // The caption is not touched here; the overwriteChanged handler sets it, so it also follows
    // changes made elsewhere.
    w_.memo->SetOverwrite(!w_.memo->Overwrite());
}

void EditorController::GutterBtnClick() {
    // Takes the button's checked state as it is after the click, so the button must be checkable.
    w_.gutter->setVisible(w_.gutterBtn->isChecked());
}

void EditorController::ClearBookmarks1Click() {
    w_.memo->ClearBookmarks();
    w_.gutter->update();
}

void EditorController::MemoPadContext(int context, const std::string& text) {
    // A click on a template field does nothing.
    if (context == text_engines::kPhoneNumberContext) {
        emit numberClicked(text);
        return;
    }
    // Link contexts run from kFirstLinkContext up to, but not including, that number plus the size
    // of URLPrefixTable. A context outside this range, such as a template field's, is dropped.
    if (context >= desktop::kFirstLinkContext &&
        context < desktop::kFirstLinkContext + static_cast<int>(desktop::URLPrefixTable.size())) {
        emit linkClicked(CompletedLink(context, text));
    }
}

bool EditorController::EditorActive() const {
    const QWidget* window = w_.memo->window();
    // focusWidget is the widget that has the focus in this window or would get it back, so the
    // answer stays true while another window is active. Any MemoEdit in the window counts, not
    // just this one.
    return qobject_cast<MemoEdit*>(window->focusWidget()) != nullptr;
}

void EditorController::InsertAtCaret(const QString& text) {
    // InsertText runs as a checked edit and first fills the blanks up to a caret standing beyond
    // the line's end.
    w_.memo->InsertText(text);
}

void EditorController::InsertHotlinktoFilePopClick() {
    const std::vector<std::string> files = chooser_.ChooseFiles();
    QString links;
    for (const std::string& file : files) {
        if (file.empty()) continue;
        // The name's bytes as they stand, made absolute without a round trip through a
        // QString, which would put U+FFFD for a name that is not UTF-8.
        std::error_code error;
        // The overload with an error code does not report failure by throwing, so one bad name is
        // left out and the rest still go in.
        const std::filesystem::path path = std::filesystem::absolute(file, error);
        if (error) continue;
        links += QString::fromStdString(FileLinkOf(path.string()));
    }
    // With no link to insert the memo is left alone; even an empty insert would put in the blanks
    // before a caret beyond the line's end.
    if (!links.isEmpty()) InsertAtCaret(links);
}

int EditorController::MemoPositionFromPoint(int x, int y) const {
    // The point is counted from the top left of the memo's viewport, as cursorForPosition expects.
    return w_.memo->OffsetOf(w_.memo->cursorForPosition(QPoint(x, y)));
}

void EditorController::ZVTextTarget1DragOver(desktop::TDropEffect effect, int x, int y) {
    // A drag that would have no effect moves neither the focus nor the caret.
    if (effect == desktop::TDropEffect::deNone) return;
    MemoEdit& memo = *w_.memo;
    memo.setFocus();
    // This also drops the selection, so text dropped later is inserted at the caret and replaces
    // nothing.
    memo.PlaceCaretAt(QPoint(x, y));
}

void EditorController::ZVTextTarget1Drop(const std::string& dropText) {
    if (dropText.empty()) return;
    const desktop::TZVTextTarget& target = *ZVTextTarget1;
    // Text dragged within the editor passes the same check as moving it by the clipboard.
    const QMimeData* data = target.CurrentDataObject();
    if (data != nullptr && MemoEdit::IsOwnDrag(*data)) {
        // A refused move ends the drop altogether; it does not turn into a copy.
        if (!w_.memo->EditAllowed(MemoEdit::EditKind::DragMove)) return;
        // Text dragged within the editor moves, unless Ctrl asks for a copy.
        if (!QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier) &&
            w_.memo->MoveDraggedText(*data)) {
            return;
        }
    }
    // Text from the editor itself gets here too, when Ctrl is held or MoveDraggedText returns
    // false, and is then inserted like any other drop.
    switch (target.DroppedFormat()) {
        case desktop::TDropTextFormat::dtfURL:
            // A title "News" and a dropped text "X" give "News - X " with a blank at the end,
            // which keeps what is typed next apart from the link.
            InsertAtCaret(QString::fromStdString(target.URLTitle() + " - " + dropText + " "));
            break;
        case desktop::TDropTextFormat::dtfFiles: {
            QString lines;
            for (const std::string& file : target.DroppedFiles()) {
                if (file.empty()) continue;
                // Each link ends its own paragraph, the last one too, so the caret lands at the
                // start of a new paragraph.
                lines += QString::fromStdString(FileLinkOf(file)) + "\n";
            }
            InsertAtCaret(lines);
            break;
        }
        default:
            InsertAtCaret(QString::fromStdString(dropText));
            break;
    }
}
