// The main window's settings at its two moments: read from CV.INI into the window's controls
// when it is first shown, and written back from them as the last step of closing.
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <QTreeWidget>

#include "common/text_decoding.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/documents/document_list.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/main_settings.h"
#include "organizer/normal_bounds.h"
#include "organizer/whois/whois_controller.h"
#include "organizer/window/main_form.h"
#include "platform/column_fit.h"
#include "ui_main_form.h"

namespace {

constexpr int kDefaultColumnWidth = 90;

void SetSplitterPosition(QSplitter& splitter, int position) {
    QList<int> sizes = splitter.sizes();
    int total = 0;
    for (int size : sizes) total += size;
    if (sizes.size() < 2) return;
    position = qMax(0, position);
    splitter.setSizes({position, qMax(1, total - position)});
}

int SplitterPosition(const QSplitter& splitter) {
    QList<int> sizes = splitter.sizes();
    return sizes.isEmpty() ? 0 : sizes.front();
}

// The screen that shows most of the rectangle, or the primary screen when none does.
QScreen* ScreenFor(const QRect& bounds) {
    QScreen* best = QGuiApplication::primaryScreen();
    long long bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect common = screen->availableGeometry().intersected(bounds);
        long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

}  // namespace

void TForm1::ApplyWindowBounds(bool maximized, QRect bounds) {
    // A stored position may belong to a screen that is gone: the window is put wholly on
    // the screen that shows most of it (or the primary one), shrunk to fit if need be. The
    // window never gets smaller than its contents allow, so that size is what must fit.
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    bounds.setWidth(qMax(bounds.width(), least.width()));
    bounds.setHeight(qMax(bounds.height(), least.height()));
    if (QScreen* screen = ScreenFor(bounds)) {
        QRect area = screen->availableGeometry();
        bounds.setWidth(qMin(bounds.width(), area.width()));
        bounds.setHeight(qMin(bounds.height(), area.height()));
        bounds.moveLeft(qBound(area.left(), bounds.left(), area.right() - bounds.width() + 1));
        bounds.moveTop(qBound(area.top(), bounds.top(), area.bottom() - bounds.height() + 1));
    }
    // The bounds become the normal bounds, which the maximised window returns to.
    setGeometry(bounds);
    normalBounds_->Set(bounds);
    if (maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

int TForm1::DefaultColumnWidth(int column) const {
    // The date columns are as wide as a date with its time and their caption need, in the
    // user's formats and the list's font: a fixed width would cut the time off. The name
    // column shows its caption and the name of the document a first start makes whole.
    const QTreeView& list = *ui->PZListView;
    QStringList cells;
    if (column == kNameColumn) {
        cells << QStringLiteral("Default Document.");
    } else if (column >= kReminderColumn && column <= kCreatedColumn) {
        cells << QString::fromStdString(dateText_.FormatWithTime(
            common::FromQDateTime(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)))));
    }
    return platform::FittedColumnWidth(list, column, cells, kDefaultColumnWidth);
}

void TForm1::LoadSettings() {
    MainSettings& s = mainSettings_;
    // One read of the file for all of them; the steps below apply them in their order.
    ReadMainSettings(settingsFile_, s);

    ui->MemoPad->SetHighlightColors(ColorFromSetting(s.HighlightText),
                                    ColorFromSetting(s.HighlightBack));

    ui->GutterBtn->setChecked(s.Gutter);
    editor_->GutterBtnClick();

    ui->ButtonPanel1->setVisible(s.ShowButtonBar);

    QHeaderView* header = ui->PZListView->header();
    const int columns[] = {s.Column0, s.Column1, s.Column2, s.Column3, s.Column4};
    for (int i = 0; i < 5; ++i) {
        const int width = columns[i] == kFittedColumnWidth ? DefaultColumnWidth(i) : columns[i];
        header->resizeSection(i, qMax(kMinColumnWidth, width));
    }

    SetSplitterPosition(*ui->CategorySplitter, s.CategorySplitter);
    SetSplitterPosition(*ui->DocumentSplitter, s.DocumentSplitter);

    if (s.ReminderAlarm) ReminderAlarm1Click();

    if (s.WindowWidth > 0) {
        ApplyWindowBounds(s.Maximized, QRect(s.WindowLeft, s.WindowTop, qMax(1, s.WindowWidth),
                                             qMax(1, s.WindowHeight)));
    }

    whois_->SetRasSettings(s.UseRAS, s.RASService);

    QFont font(common::TextFromBytes(s.Name), s.Size);
    ui->MemoPad->setFont(font);
    ui->MemoPad->SetTextColor(ColorFromSetting(s.FontColor));
    ui->MemoPad->SetAltFont(QFont(common::TextFromBytes(s.AltName), s.AltSize));
    ui->MemoPad->SetBackgroundColor(ColorFromSetting(s.WindowColor));
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(ui->TreeView1),
                                    static_cast<QAbstractItemView*>(ui->PZListView)}) {
        view->setFont(font);
        QPalette p = view->palette();
        p.setColor(QPalette::Base, ui->MemoPad->BackgroundColor());
        view->setPalette(p);
    }
}

void TForm1::SaveSettings() {
    // One replace of the file for all of them.
    common::IniWriteBatch ini(settingsFile_);
    MainSettings& s = mainSettings_;
    // The editor holds the fonts and colours as they are now, the window its layout.
    const QFont& font = ui->MemoPad->font();
    const QFont& altFont = ui->MemoPad->AltFont();
    s.Name = font.family().toStdString();
    s.Size = font.pointSize();
    s.AltName = altFont.family().toStdString();
    s.AltSize = altFont.pointSize();
    s.WindowColor = ColorToSetting(ui->MemoPad->BackgroundColor());
    s.FontColor = ColorToSetting(ui->MemoPad->TextColor());
    s.HighlightText = ColorToSetting(ui->MemoPad->HighlightTextColor());
    s.HighlightBack = ColorToSetting(ui->MemoPad->HighlightBackColor());

    s.ReminderAlarm = commands_->Action("ReminderAlarm1").isChecked();
    s.ShowButtonBar = !ui->ButtonPanel1->isHidden();
    s.Gutter = ui->GutterBtn->isChecked();

    const QHeaderView& header = *ui->PZListView->header();
    int* columns[] = {&s.Column0, &s.Column1, &s.Column2, &s.Column3, &s.Column4};
    for (int i = 0; i < 5; ++i) *columns[i] = header.sectionSize(i);

    s.CategorySplitter = SplitterPosition(*ui->CategorySplitter);
    s.DocumentSplitter = SplitterPosition(*ui->DocumentSplitter);

    QTreeWidgetItem* category = categoriesArea_->SelectedCategory();
    s.LastCategoryName =
        category != nullptr ? categoriesArea_->GetCategoryPath(category) : std::string();

    // A maximised window keeps the bounds it returns to, so the next start can restore both.
    const QRect bounds = normalBounds_->Bounds();
    s.Maximized = isMaximized();
    s.WindowTop = bounds.top();
    s.WindowLeft = bounds.left();
    s.WindowWidth = bounds.width();
    s.WindowHeight = bounds.height();
    WriteMainSettings(ini, s);
    ini.Commit();
}
