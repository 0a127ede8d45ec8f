#include "organizer/templates/templates_controller.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "common/document_key.h"
#include "common/document_record.h"
#include "common/document_repository.h"
#include "common/text_decoding.h"
#include "organizer/category_tree_state.h"
#include "organizer/templates/template_fields.h"
#include "organizer/text_commands/editor_text.h"
#include "platform/application.h"

namespace {

constexpr const char* kReadOnlyTemplateArea = "Read Only Template Area";

// Whether character `index` of a paragraph belongs to a field: only the paragraph is looked
// at, so a key press costs nothing that grows with the document.
bool InField(const QString& paragraph, int index) {
    for (const TemplateFieldSpan& span : TemplateFieldSpans(paragraph)) {
        if (index >= span.start && index < span.start + span.length) return true;
    }
    return false;
}

bool FieldAtPosition(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    const int inBlock = position - block.position();
    return block.isValid() && inBlock > 0 && InField(block.text(), inBlock - 1);
}

// Menu captions show "&" as it is.
QString MenuCaption(const std::string& name) {
    return common::TextFromBytes(name).replace(u'&', QStringLiteral("&&"));
}

}  // namespace

TemplatesController::TemplatesController(common::DocumentRepository& documents, TextEditor& memo,
                                         QMenu& templateMenu, const CategoryTreeState& categories)
    : documents_(documents), memo_(memo), templateMenu_(templateMenu), categories_(categories) {}

void TemplatesController::FillTemplateMenu() {
    templateMenu_.clear();
    for (const std::string& key : documents_.Keys()) {
        if (!common::IsTemplateKey(key)) continue;
        QAction* item = templateMenu_.addAction(MenuCaption(common::DocumentNameOfKey(key)));
        // The item keeps the full key: a template of a subcategory loads that very template.
        QObject::connect(item, &QAction::triggered, &templateMenu_,
                         [this, key] { platform::Guard([&] { LoadTemplate(key); }); });
    }
}

void TemplatesController::LoadTemplate(const std::string& templateKey) {
    if (!categories_.HasSelection()) return;
    // The editor is about to hold the new document. The template is read after the save: an
    // edit of the template itself is in the new document.
    emit replacingOpenDocument();
    const std::optional<std::string> stored = documents_.Read(templateKey);
    if (!stored) return;
    // A damaged template is reported before anything is added.
    const common::DocumentRecord record = common::DecodeDocumentRecord(*stored);
    emit newDocumentFromTemplate(common::DocumentNameOfKey(templateKey), record.text);
}

void TemplatesController::MakeTemplateFieldClick() {
    if (!memo_.Enabled()) return;
    // Allowed anywhere, inside a field too.
    TextEditor::UncheckedEdits anywhere(memo_);
    memo_.ReplaceSelection(QStringLiteral("[") + memo_.SelectedText() + QStringLiteral("]"));
}

bool TemplatesController::CheckIfInTemplate(bool strict) {
    const QTextDocument& document = memo_.Document();
    const int caret = memo_.CaretPosition();
    bool result = FieldAtPosition(document, std::min(memo_.AnchorPosition(), caret));
    if (result && !strict) {
        // Right after a field's "]" the user types the field's value.
        const QTextBlock block = document.findBlock(caret);
        const int at = caret - block.position();
        int lineStart = 0;
        if (const QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount()) {
            const QTextLine line = layout->lineForTextPosition(at);
            if (line.isValid()) lineStart = line.textStart();
        }
        if (at > lineStart && block.text().at(at - 1) == u']') result = false;
    }
    emit statusChanged(result ? kReadOnlyTemplateArea : "");
    return result;
}

bool TemplatesController::IsTemplateFieldAt(int offset) const {
    const QTextDocument& document = memo_.Document();
    return FieldAtPosition(document, editor_text::ToDocument(document, offset)) &&
           editor_text::ToStored(document, editor_text::ToDocument(document, offset)) == offset;
}

bool TemplatesController::HasTemplateField() const {
    const QTextDocument& document = memo_.Document();
    const int count = editor_text::ToStored(document, document.characterCount() - 1);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int start = block.position() + block.blockNumber();
        for (const TemplateFieldSpan& span : TemplateFieldSpans(block.text())) {
            // Positions up to the last but one count.
            if (start + span.start + 1 <= count - 1) return true;
        }
    }
    return false;
}

bool TemplatesController::MemoPadKeyDown(QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
        case Qt::Key_Delete:
            if (CheckIfInTemplate(false)) return true;
            break;
        case Qt::Key_Backspace:
            if (CheckIfInTemplate(true)) return true;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!memo_.HasSelection() && HasTemplateField()) {
                TabWalk(event.key() == Qt::Key_Backtab && mods == Qt::ShiftModifier);
                return true;
            }
            break;
        default:
            break;
    }
    // A typed character (Enter, Tab and Backspace among them) never reaches a field.
    const bool typed =
        !event.text().isEmpty() &&
        (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::NoModifier;
    return typed && CheckIfInTemplate(false);
}

bool TemplatesController::ChangeKeepsFields(const TextEditor::TextChange& change) {
    if (ChangeKeepsTemplateFields(change.before, change.removed, change.removedToParagraphEnd)) {
        return true;
    }
    emit statusChanged(kReadOnlyTemplateArea);
    return false;
}

void TemplatesController::TabWalk(bool backwards) {
    const QTextDocument& document = memo_.Document();
    const TemplateFieldText text(editor_text::StoredText(document));
    const int stop =
        text.TabStop(editor_text::ToStored(document, memo_.CaretPosition()), backwards);
    const int position = editor_text::ToDocument(document, stop);
    memo_.Select(position, position);
    memo_.EnsureCaretVisible();
}
