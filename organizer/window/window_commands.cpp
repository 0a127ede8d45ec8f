// Commands of the main window: the status panels, the captions and hints, which commands are
// enabled by what is selected, and the Show Hints and Always On Top switches.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "common/ini_file.h"
#include "desktop/ktop.h"
#include "organizer/about_form.h"
#include "organizer/active_control_tracker.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/commands/clipboard_text.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/mail/mail_controller.h"
#include "organizer/reminders/reminders_controller.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "platform/string_table.h"
#include "ui_main_form.h"

namespace {

// Controls that take typed text, which the Edit menu's clipboard commands act on.
bool IsEditor(const QWidget* widget) {
    return qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr;
}

}  // namespace

void TForm1::CreateStatusPanels() {
    statusPanel0_ = new QLabel(" ", ui->StatusBar);
    statusPanel0_->setObjectName("StatusPanel0");
    statusPanel0_->setFixedWidth(75);
    statusPanel1_ = new QLabel(ui->StatusBar);
    statusPanel1_->setObjectName("StatusPanel1");
    ui->StatusBar->addWidget(statusPanel0_);
    ui->StatusBar->addWidget(statusPanel1_, 1);
}

void TForm1::ConnectHandlers() {
    auto guarded = [](std::function<void()> handler) {
        return [handler] { platform::Guard(handler); };
    };
    connect(Timer1, &QTimer::timeout, this, guarded([this] { reminders_->Tick(); }));
    connect(ui->TreeView1, &QTreeWidget::itemClicked, this,
            guarded([this] { documentsArea_->TreeView1aClick(); }));
    connect(ui->MemoPad, &MemoEdit::exited, this,
            guarded([this] { documentsArea_->CheckToSaveUpdatedDocument(); }));
    auto popupAt = [](QWidget* widget, QMenu* menu) {
        QObject::connect(
            widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
    };
    popupAt(ui->TreeView1, &commands_->Menu("CategoryPopup"));
    popupAt(ui->PZListView, &commands_->Menu("DocumentPopup"));
    popupAt(ui->MemoPad, &commands_->Menu("MemoPopup"));
    popupAt(ui->PlusGutter1, &commands_->Menu("GutterPop"));
}

void TForm1::SetCaptionsAndHints() {
    using platform::LoadQStr;
    QAbstractItemModel* list = ui->PZListView->model();
    for (int i = 0; i < 4; ++i) list->setHeaderData(i, Qt::Horizontal, LoadQStr(1000 + i));
    ui->NewCategoryBtn->setText(LoadQStr(1010));
    ui->NewCategoryBtn->setToolTip(LoadQStr(1011));
    ui->NewDocumentBtn->setText(LoadQStr(1012));
    ui->NewDocumentBtn->setToolTip(LoadQStr(1013));
    ui->SetReminderBtn->setText(LoadQStr(1014));
    ui->SetReminderBtn->setToolTip(LoadQStr(1015));
    ui->TreeView1->setToolTip(LoadQStr(1017));
    ui->PZListView->setToolTip(LoadQStr(1019));
    const std::pair<QWidget*, int> hints[] = {
        {ui->SearchBtn, 1021},    {ui->PrintBtn, 1023},   {ui->CutBtn, 1025},
        {ui->CopyBtn, 1027},      {ui->PasteBtn, 1029},   {ui->UndoBtn, 1031},
        {ui->BoldBtn, 1033},      {ui->ItalicBtn, 1035},  {ui->UnderlineBtn, 1037},
        {ui->HighlightBtn, 1039}, {ui->AltFontBtn, 1041}, {ui->SpellCheckBtn, 1043},
        {ui->RedoBtn, 1045},      {ui->SaveBtn, 1047},    {ui->GutterBtn, 1049},
    };
    for (const auto& [widget, id] : hints) widget->setToolTip(LoadQStr(id));
}

QWidget* TForm1::ActiveControl() const {
    return activeControl_->Control();
}

void TForm1::CheckEnabled() {
    categoriesArea_->DropRename();
    CommandState state;
    state.category = categoriesArea_->SelectedCategory() != nullptr;
    state.rows = documentsArea_->SelectedRowCount();
    // The editor is switched first, so that its commands and tool bar follow the state it is
    // left in: a document made while the editor was off (the first of an empty category) has
    // them at once. The editor of a damaged record stays off: it never held that record's text.
    ui->MemoPad->setEnabled(state.rows == 1 && !documentsArea_->CurrentDocumentDamaged());
    state.editorEnabled = ui->MemoPad->isEnabled();
    state.textSelected = ui->MemoPad->textCursor().hasSelection();
    state.editorActive = IsEditor(ActiveControl());
    state.clipboardText = ClipboardHoldsText();
    state.mail = mail_->IsMapiAvailable();
    commands_->Apply(state);
    ui->MemoPadToolBar->setEnabled(state.editorEnabled);

    ui->GutterBtn->setChecked(!ui->PlusGutter1->isHidden());
    // Save and Print follow the editor's state and the selected rows.
    if (editor_) editor_->MemoPadSelMove();
}

void TForm1::ShowHints1Click() {
    QAction& showHints = commands_->Action("ShowHints1");
    showHints.setChecked(!showHints.isChecked());
    mainSettings_.ShowHints = showHints.isChecked();
    if (platform::Application* app = platform::Application::Instance()) {
        app->SetShowHints(mainSettings_.ShowHints);
    }
    settingsFile_.WriteBool("Defaults", "ShowHints", mainSettings_.ShowHints);
}

void TForm1::AlwaysOnTop1Click() {
    QAction& onTop = commands_->Action("AlwaysOnTop1");
    onTop.setChecked(!onTop.isChecked());
    mainSettings_.AlwaysOnTop = onTop.isChecked();
    ApplyKeepOnTop();
}

void TForm1::ApplyKeepOnTop() {
    // A window that is being shown but not yet on the screen cannot be restacked; the
    // switch is applied once it is there.
    QWindow* window = windowHandle();
    if (isVisible() && window != nullptr && !window->isExposed()) {
        if (!keepOnTopQueued_) {
            keepOnTopQueued_ = true;
            QTimer::singleShot(20, this, [this] {
                keepOnTopQueued_ = false;
                platform::Guard([this] { ApplyKeepOnTop(); });
            });
        }
        return;
    }
    // Only the stacking changes: the window keeps its place, size and state. The component
    // is made when first switched on (it starts switched on): set up on the window before it
    // was first shown, it would recreate the window under the widgets being laid out.
    if (KeepOnTop == nullptr) {
        if (!mainSettings_.AlwaysOnTop) return;
        KeepOnTop = std::make_unique<desktop::TKTop>(this);
    }
    KeepOnTop->SetKTop(mainSettings_.AlwaysOnTop);
}

bool TForm1::KeptOnTop() const {
    return KeepOnTop != nullptr && KeepOnTop->KTop();
}

void TForm1::About1Click() {
    // Made for each showing and freed once closed.
    TAboutBox box(this);
    box.exec();
}
