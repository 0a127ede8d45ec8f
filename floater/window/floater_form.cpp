// The floater window: its set-up, showing and closing with the Popup settings, moving and
// resizing, and switching between the drop face and the category tree.
#include "floater/window/floater_form.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include "common/date_time_text.h"
#include "desktop/private_folder.h"
#include "floater/drops/floater_drops.h"
#include "floater/settings/popup_settings.h"
#include "platform/application.h"
#include "platform/bitmaps.h"
#include "platform/screen_fit.h"
#include "store/qdb.h"
#include "ui_floater_form.h"

TFloaterForm::TFloaterForm(FloaterContext context)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      context_(std::move(context)),
      ui(std::make_unique<Ui::TFloaterForm>()),
      settingsFile_(context_.settingsFile, *context_.fileEnv),
      // The window holds no text of its own to give back after the wait.
      lockWait_([] { return QString(); }, [this](const QString& text) { ShowWaitText(text); }),
      locks_(
          *context_.fileEnv,
          [this] {
              return context_.lockFolder.empty() ? desktop::MeetingFolderOfUser()
                                                 : context_.lockFolder;
          },
          [](const std::string& text) { platform::InformLater(text); }, context_.lockWait),
      documents_(*context_.fileEnv, locks_, context_.dataFolder + "corrim.db",
                 [clock = context_.clock] { return common::FromQDateTime(clock->Now()); }),
      // No pumping of events while the file is open, as for the documents.
      links_([env = context_.fileEnv] { return std::make_unique<store::TQDB>(*env); }, nullptr,
             locks_, context_.dataFolder + "links.db") {
    ui->setupUi(this);
    locks_.SetWaiting(lockWait_.Hooks());
    setWindowTitle("Corrim Vesk Floater");
    SizeColumnToItsTexts();
    // Stored switched off; showing the window puts it on top.
    KTop1_.SetKTop(false);
    folderIcon_ = QIcon(platform::LoadBitmap(platform::kFolderBitmap));
    ui->TreeView1->setIconSize(QSize(16, 16));
    SetUpDropTargets();
    SetUpMenus();
    SetUpMovingSurfaces();
    // The face takes the focus as the tree does, so that the Menu key and Shift+F10 open its
    // pop-up menu.
    ui->DropPanel->setFocusPolicy(Qt::StrongFocus);
    connect(ui->Notebook1, &QStackedWidget::currentChanged, this, [this](int page) {
        (page == floater::kTreePage ? static_cast<QWidget*>(ui->TreeView1) : ui->DropPanel)
            ->setFocus(Qt::OtherFocusReason);
    });
}

TFloaterForm::~TFloaterForm() = default;

void TFloaterForm::SetUpDropTargets() {
    drops_ = std::make_unique<floater::FloaterDrops>(
        floater::FloaterDrops::Places{*this, *ui->TreeView1},
        floater::FloaterDrops::Pages{[this] { return PageIndex() == floater::kTreePage; },
                                     [this] { ToggleFloater1Click(); }},
        documents_, links_, context_.sounds, *context_.fileEnv, TreeFilePath(), folderIcon_);
    using desktop::TDropTextFormat;
    const desktop::TDropTextFormats textLinksFiles{
        TDropTextFormat::dtfURL, TDropTextFormat::dtfText, TDropTextFormat::dtfFiles};
    ZVTextTarget1.SetAcceptTextFormats(textLinksFiles);
    ZVTextTarget1.SetAcceptorControl(ui->TreeView1);
    ZVTextTarget1.OnDragOver = [this](desktop::TZVTextTarget&, desktop::TDropEffect, int32_t x,
                                      int32_t y) { ZVTextTarget1DragOver(x, y); };
    ZVTextTarget1.OnDrop = [this](desktop::TZVTextTarget& sender, QWidget*, const std::string&,
                                  int32_t, int32_t) { ZVTextTarget1Drop(sender); };

    ZVTextTarget2.SetAcceptTextFormats(textLinksFiles);
    ZVTextTarget2.SetAcceptorControl(ui->DropPanel);
    ZVTextTarget2.OnDragOver = [this](desktop::TZVTextTarget& sender, desktop::TDropEffect, int32_t,
                                      int32_t) { ZVTextTarget2DragOver(sender); };
    ZVTextTarget2.OnDrop = [this](desktop::TZVTextTarget& sender, QWidget*, const std::string& text,
                                  int32_t, int32_t) { ZVTextTarget2Drop(sender, text); };

    ZVTextTarget3.SetAcceptTextFormats({TDropTextFormat::dtfURL});
    ZVTextTarget3.SetAcceptorControl(ui->EmailPanel);
    ZVTextTarget3.OnDrop = [this](desktop::TZVTextTarget& sender, QWidget*, const std::string&,
                                  int32_t, int32_t) { ZVTextTarget3Drop(sender); };
}

void TFloaterForm::SetImporter(TDefineDataForm* importer) {
    drops_->SetImporter(importer);
}

bool TFloaterForm::SwitchedForFiles() const {
    return drops_->SwitchedForFiles();
}

void TFloaterForm::ReloadTree() {
    drops_->ReloadTree();
}

void TFloaterForm::ZVTextTarget1DragOver(int x, int y) {
    drops_->TreeDragOver(x, y);
}

void TFloaterForm::ZVTextTarget1Drop(desktop::TZVTextTarget& sender) {
    drops_->TreeDrop(sender);
}

void TFloaterForm::ZVTextTarget2DragOver(desktop::TZVTextTarget& sender) {
    drops_->FaceDragOver(sender);
}

void TFloaterForm::ZVTextTarget2Drop(desktop::TZVTextTarget& sender, const std::string& text) {
    drops_->FaceDrop(sender, text);
}

void TFloaterForm::ZVTextTarget3Drop(desktop::TZVTextTarget& sender) {
    drops_->LinkDrop(sender);
}

void TFloaterForm::CreateDocumentfromClipboard1Click() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    drops_->ShowImporter(clipboard != nullptr ? clipboard->text().toStdString() : std::string());
}

QTreeWidget& TFloaterForm::TreeView1() const {
    return *ui->TreeView1;
}

QTreeWidgetItem* TFloaterForm::SelectedCategory() const {
    return ui->TreeView1->currentItem();
}

int TFloaterForm::PageIndex() const {
    return ui->Notebook1->currentIndex();
}

bool TFloaterForm::AlwaysOnTopChecked() const {
    return Alwaysontop_->isChecked();
}

QRect TFloaterForm::FittedGeometry(const QRect& stored) const {
    layout()->activate();
    // The window has no frame of the window manager's: its own bounds are its whole frame.
    return platform::FitOnScreens(QRect(stored.topLeft(), stored.size().expandedTo(minimumSize())),
                                  platform::AvailableScreenAreas(), minimumSize());
}

QSize TFloaterForm::ClientSize() const {
    return size() - QSize(2 * kBorder, 2 * kBorder);
}

void TFloaterForm::SetClientSize(QSize size) {
    resize(size + QSize(2 * kBorder, 2 * kBorder));
}

void TFloaterForm::SizeColumnToItsTexts() {
    // The right-hand column holds the two link spots above the menu and close buttons, each
    // as large as its text needs. The window can be made no smaller than the column, beside
    // a face as wide as it, so that every spot and button stays whole and can be found.
    const QFontMetrics metrics(font());
    int spotWidth = 0;
    for (const QLabel* spot : {ui->Image1, ui->Image3}) {
        spotWidth = std::max(spotWidth, metrics.horizontalAdvance(spot->text()));
    }
    spotWidth += metrics.averageCharWidth();
    const int spotHeight = metrics.height() + 2;
    ui->EmailPanel->setFixedSize(spotWidth, 2 * spotHeight);
    for (QToolButton* button : {ui->BitBtn1, ui->BitBtn2}) {
        button->setMinimumSize(spotWidth, metrics.height() + 4);
    }
    const QMargins margins = ui->Panel2->layout()->contentsMargins();
    const int columnWidth =
        spotWidth + margins.left() + margins.right() + 2 * ui->Panel2->frameWidth();
    ui->Panel2->setFixedWidth(columnWidth);
    // The face is no narrower than its longest word in its bold letters ("Corrim"), and as
    // tall as its words then need, so that none is cut off at the least size.
    QFont bold = ui->Image2->font();
    bold.setBold(true);
    const QFontMetrics faceMetrics(bold);
    int longestWord = 0;
    for (const QString& word :
         ui->Image2->text().split(QRegularExpression("\\s+|<br>"), Qt::SkipEmptyParts)) {
        longestWord = std::max(longestWord, faceMetrics.horizontalAdvance(word));
    }
    const int faceWidth = std::max(columnWidth, longestWord + 2 * faceMetrics.averageCharWidth());
    ui->Notebook1->setMinimumSize(faceWidth, 0);
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
}

void TFloaterForm::SetUpMenus() {
    QAction* fromClipboard = popupMenu1_.addAction("Create Document from Clipboard...");
    fromClipboard->setObjectName("CreateDocumentfromClipboard1");
    connect(fromClipboard, &QAction::triggered, this,
            [this] { platform::Guard([this] { CreateDocumentfromClipboard1Click(); }); });

    QAction* open = popupMenu2_.addAction("Open Corrim Vesk");
    open->setObjectName("OpenCorrimVesk1");
    connect(open, &QAction::triggered, this, [this] { platform::Guard([this] { LaunchMain(); }); });
    QAction* toggle = popupMenu2_.addAction("Toggle Floater");
    toggle->setObjectName("ToggleFloater1");
    connect(toggle, &QAction::triggered, this,
            [this] { platform::Guard([this] { ToggleFloater1Click(); }); });
    Alwaysontop_ = popupMenu2_.addAction("Always on top");
    Alwaysontop_->setObjectName("Alwaysontop");
    Alwaysontop_->setCheckable(true);
    Alwaysontop_->setChecked(false);
    connect(Alwaysontop_, &QAction::triggered, this,
            [this] { platform::Guard([this] { AlwaysontopClick(); }); });

    connect(ui->BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QToolButton::clicked, this, [this] { close(); });
    connect(ui->TreeView1, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupMenu1Popup(ui->TreeView1->viewport()->mapToGlobal(at)); });
    connect(ui->DropPanel, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupMenu1Popup(ui->DropPanel->mapToGlobal(at)); });
}

void TFloaterForm::SetUpMovingSurfaces() {
    for (QWidget* surface : {static_cast<QWidget*>(this), static_cast<QWidget*>(ui->Panel2),
                             static_cast<QWidget*>(ui->Image1), static_cast<QWidget*>(ui->Image3),
                             ui->TreeView1->viewport(), static_cast<QWidget*>(ui->DropPanel),
                             static_cast<QWidget*>(ui->Image2)}) {
        surface->installEventFilter(this);
    }
    ui->TreeView1->installEventFilter(this);
}

void TFloaterForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
        // A close that came before the window was up is carried out now.
        if (closeWhenShown_) {
            closeWhenShown_ = false;
            QTimer::singleShot(0, this, [this] { close(); });
        }
    }
}

void TFloaterForm::FormShow() {
    drops_->ForgetSwitch();
    KTop1_.SetKTop(true);
    // A tree file that cannot be read is reported, but the settings are read all the same, so
    // that closing writes back the user's settings rather than the stored ones.
    std::exception_ptr treeError;
    try {
        ReloadTree();
    } catch (...) {
        treeError = std::current_exception();
    }
    // One read of the file for all of them.
    const common::IniFile::Contents stored = settingsFile_.ReadAll();
    const floater::PopupSettings s = floater::ReadPopupSettings(stored.values);
    if (!stored.failure.empty()) platform::ErrorLater(stored.failure);
    // The whole window on a screen, so that it can be seen and its buttons reached; what it
    // was fitted to is what closing stores again.
    const QRect fitted = FittedGeometry(QRect(s.left, s.top, s.width, s.height));
    move(fitted.topLeft());
    resize(fitted.size());
    FaceClientSize_ = QSize(s.veskWidth, s.veskHeight);
    FacePos_ = QPoint(s.veskLeft, s.veskTop);
    Alwaysontop_->setChecked(s.alwaysOnTop);
    KTop1_.SetKTop(Alwaysontop_->isChecked());
    // A stored page other than the tree's shows the face.
    ui->Notebook1->setCurrentIndex(s.view == floater::kTreePage ? floater::kTreePage
                                                                : floater::kFacePage);
    (PageIndex() == floater::kTreePage ? static_cast<QWidget*>(ui->TreeView1) : ui->DropPanel)
        ->setFocus(Qt::OtherFocusReason);
    if (platform::Application* app = platform::Application::Instance()) {
        app->SetShowHints(s.showHints);
    }
    if (treeError) {
        // Shown once the window is up, not from inside its showing.
        QMetaObject::invokeMethod(
            this,
            [treeError] {
                if (platform::Application* app = platform::Application::Instance()) {
                    app->ShowException(treeError);
                }
            },
            Qt::QueuedConnection);
    }
}

void TFloaterForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A size that some other program asked the window manager for directly: the window
    // takes its minimum back, so that it never becomes a speck no one can find.
    const QSize least = minimumSize();
    if (isVisible() && (width() < least.width() || height() < least.height())) {
        QMetaObject::invokeMethod(
            this, [this] { resize(size().expandedTo(minimumSize())); }, Qt::QueuedConnection);
    }
}

void TFloaterForm::closeEvent(QCloseEvent* event) {
    if (lockWait_.Running()) {
        // Came from inside a drop or a save that waits for the other program: the wait gives
        // up, that operation fails with its message, and the window stays to show it.
        lockWait_.Cancel();
        event->ignore();
        return;
    }
    if (!shown_) {
        // Before the settings were read, closing would write the window's defaults over them.
        event->ignore();
        closeWhenShown_ = true;
        return;
    }
    platform::Guard([this] { FormClose(); });
    event->accept();
    if (context_.onClosed) context_.onClosed();
}

void TFloaterForm::ShowWaitText(const QString& text) {
    if (text.isEmpty()) {
        if (waitHint_ != nullptr) waitHint_->hide();
        return;
    }
    if (waitHint_ == nullptr) {
        // A hint window of its own, in the hints' colours: Qt's hint goes away at the first
        // activation or focus change, which the wait lets through.
        waitHint_ = new QLabel(this, Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
        waitHint_->setObjectName("WaitHint");
        waitHint_->setPalette(QToolTip::palette());
        waitHint_->setFont(QToolTip::font());
        waitHint_->setFrameStyle(QFrame::Box | QFrame::Plain);
        waitHint_->setMargin(3);
        waitHint_->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    waitHint_->setText(text);
    waitHint_->adjustSize();
    // Below the window in use: the floater, or the importer whose save waits. The text is
    // about the wait, not a control's hint, so it shows whatever the hint option says.
    const QWidget* window =
        QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : this;
    waitHint_->move(window->mapToGlobal(QPoint(0, window->height())));
    waitHint_->show();
    waitHint_->raise();
}

void TFloaterForm::FormClose() {
    floater::PopupSettings s;
    s.top = y();
    s.left = x();
    s.width = width();
    s.height = height();
    s.veskWidth = FaceClientSize_.width();
    s.veskHeight = FaceClientSize_.height();
    // The place at close: a floater closed showing the tree brings the face back there.
    s.veskTop = y();
    s.veskLeft = x();
    s.alwaysOnTop = Alwaysontop_->isChecked();
    s.view = PageIndex();
    floater::WritePopupSettings(settingsFile_, s);
}

void TFloaterForm::ToggleFloater1Click() {
    if (PageIndex() != floater::kTreePage) {
        ui->Notebook1->setCurrentIndex(floater::kTreePage);
        FaceClientSize_ = ClientSize();
        FacePos_ = pos();
        // The tree needs room: at least 200 x 200 of client area, wholly on the screen.
        QPoint at = pos();
        QSize client = ClientSize();
        at.setX(std::max(at.x(), 0));
        at.setY(std::max(at.y(), 0));
        client.setWidth(std::max(client.width(), 200));
        client.setHeight(std::max(client.height(), 200));
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize room = screen->geometry().size();
            if (at.y() + client.height() > room.height()) at.setY(room.height() - client.height());
            if (at.x() + client.width() > room.width()) at.setX(room.width() - client.width());
        }
        move(at);
        SetClientSize(client);
    } else {
        ui->Notebook1->setCurrentIndex(floater::kFacePage);
        if (FaceClientSize_.width() > 0) {
            move(FacePos_);
            SetClientSize(FaceClientSize_);
        }
    }
}

void TFloaterForm::AlwaysontopClick() {
    // The action has flipped its check mark already.
    KTop1_.SetKTop(Alwaysontop_->isChecked());
}

void TFloaterForm::BitBtn1Click() {
    popupMenu2_.popup(ui->BitBtn1->mapToGlobal(QPoint(0, ui->BitBtn1->height())));
}

void TFloaterForm::Image2DblClick() {
    ToggleFloater1Click();
    ReloadTree();
}

void TFloaterForm::PopupMenu1Popup(QPoint globalPos) {
    // Over the face the tree is hidden but would lie in the same place: the row that would be
    // under the pointer is chosen.
    const QPoint at = ui->Notebook1->mapFromGlobal(globalPos) - ui->TreeView1->viewport()->pos();
    if (QTreeWidgetItem* item = ui->TreeView1->itemAt(at)) ui->TreeView1->setCurrentItem(item);
    popupMenu1_.popup(globalPos);
}

bool TFloaterForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            if (watched == this) {
                // The window's own area is its sizing border.
                const QPoint p = mouse->position().toPoint();
                Qt::Edges edges;
                if (p.x() < kBorder) edges |= Qt::LeftEdge;
                if (p.x() >= width() - kBorder) edges |= Qt::RightEdge;
                if (p.y() < kBorder) edges |= Qt::TopEdge;
                if (p.y() >= height() - kBorder) edges |= Qt::BottomEdge;
                if (edges && windowHandle() != nullptr &&
                    windowHandle()->startSystemResize(edges)) {
                    return true;
                }
            }
            WindowDragging_ = true;
            Grab_ = mouse->globalPosition().toPoint();
            break;
        }
        case QEvent::MouseMove: {
            if (!WindowDragging_) break;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint now = mouse->globalPosition().toPoint();
            // The pointer's travel since the last move; the surface moves with the window.
            move(pos() + (now - Grab_));
            Grab_ = now;
            break;
        }
        case QEvent::MouseButtonRelease:
            WindowDragging_ = false;
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == ui->Image2) {
                platform::Guard([this] { Image2DblClick(); });
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (watched == ui->TreeView1 && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
                platform::Guard([this] { ReloadTree(); });
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
