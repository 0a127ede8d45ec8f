// Reading the main window's settings from CV.INI when it is first shown, and writing them
// back as the last step of closing.
#include "organizer/main_settings.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

#include "organizer/main_form.h"
#include "store/utf8.h"
#include "ui_main_form.h"

namespace {

constexpr std::size_t kMaxFontName = 20;
constexpr std::size_t kMaxKeyName = 4;
constexpr int kMinColumnWidth = 16;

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

QColor ColorFromSetting(int32_t value) {
    auto v = static_cast<uint32_t>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

int32_t ColorToSetting(const QColor& color) {
    return static_cast<int32_t>(static_cast<uint32_t>(color.red()) |
                                (static_cast<uint32_t>(color.green()) << 8) |
                                (static_cast<uint32_t>(color.blue()) << 16));
}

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
    if (maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::LoadSettings() {
    common::IniFile& ini = settingsFile_;
    MainSettings& s = mainSettings_;
    s.Name = store::CutUtf8(ini.ReadString("Fonts", "Name", "Arial"), kMaxFontName);
    s.Size = ini.ReadInteger("Fonts", "Size", 8);
    s.AltName = store::CutUtf8(ini.ReadString("Fonts", "AltName", "Arial"), kMaxFontName);
    s.AltSize = ini.ReadInteger("Fonts", "AltSize", 8);
    s.WindowColor = ini.ReadInteger("Fonts", "WindowColor", 0xFFFFFF);
    s.HotSpotColor = ini.ReadInteger("Fonts", "HotSpotColor", 0xFF0000);
    s.FontColor = ini.ReadInteger("Fonts", "FontColor", 0);
    s.TemplateColor = ini.ReadInteger("Fonts", "TemplateColor", 0x0000FF);
    s.PhoneColor = ini.ReadInteger("Fonts", "PhoneColor", 0xFF0000);

    ui->MemoPad->SetHighlightColors(
        ColorFromSetting(ini.ReadInteger("Fonts", "HighlightText", 0)),
        ColorFromSetting(ini.ReadInteger("Fonts", "HighlightBack", 0xFFFF)));

    ui->GutterBtn->setChecked(ini.ReadBool("Defaults", "Gutter", true));
    GutterBtnClick();

    s.CTRL = ini.ReadBool("HotKey", "CTRL", false);
    s.ALT = ini.ReadBool("HotKey", "ALT", true);
    s.SHIFT = ini.ReadBool("HotKey", "SHIFT", true);
    s.KEY = store::CutUtf8(ini.ReadString("HotKey", "KEY", "F9"), kMaxKeyName);
    s.NewDocCTRL = ini.ReadBool("HotKey", "NewDocCTRL", true);
    s.NewDocALT = ini.ReadBool("HotKey", "NewDocALT", true);
    s.NewDocSHIFT = ini.ReadBool("HotKey", "NewDocSHIFT", true);
    s.NewDocKEY = store::CutUtf8(ini.ReadString("HotKey", "NewDocKEY", "F9"), kMaxKeyName);
    s.AutoGenDocName = ini.ReadBool("HotKey", "AutoGenDocName", false);

    ui->ButtonPanel1->setVisible(ini.ReadBool("Defaults", "ShowButtonBar", true));

    s.UseSounds = ini.ReadBool("Defaults", "UseSounds", false);
    s.SortAscending = ini.ReadBool("ListView", "SortAscending", true);
    // The sort column indexes the list's five columns.
    s.SortColumn = qBound(0, ini.ReadInteger("ListView", "SortColumn", 0), 4);

    QHeaderView* header = ui->PZListView->header();
    for (int i = 0; i < 5; ++i) {
        int width = ini.ReadInteger("ListView", "Column" + std::to_string(i), 90);
        header->resizeSection(i, qMax(kMinColumnWidth, width));
    }

    SetSplitterPosition(*ui->CategorySplitter, ini.ReadInteger("Splitters", "Category", 200));
    SetSplitterPosition(*ui->DocumentSplitter, ini.ReadInteger("Splitters", "Document", 100));

    s.AlwaysOnTop = ini.ReadBool("Defaults", "AlwaysOnTop", false);
    s.ShowHints = ini.ReadBool("Defaults", "ShowHints", true);

    if (ini.ReadBool("Defaults", "ReminderAlarm", false)) ReminderAlarm1Click();

    if (ini.ReadInteger("WindowAttributes", "Width", 0) > 0) {
        bool maximized = ini.ReadBool("WindowAttributes", "Maximized", false);
        int top = ini.ReadInteger("WindowAttributes", "Top", 0);
        int left = ini.ReadInteger("WindowAttributes", "Left", 0);
        int width = ini.ReadInteger("WindowAttributes", "Width", 200);
        int height = ini.ReadInteger("WindowAttributes", "Height", 200);
        ApplyWindowBounds(maximized, QRect(left, top, qMax(1, width), qMax(1, height)));
    }

    rasForceService_ = ini.ReadBool("RAS", "UseRAS", false);
    rasService_ = ini.ReadString("RAS", "Service", "");

    QFont font(QString::fromStdString(s.Name), s.Size);
    ui->MemoPad->setFont(font);
    ui->MemoPad->SetTextColor(ColorFromSetting(s.FontColor));
    ui->MemoPad->SetAltFont(QFont(QString::fromStdString(s.AltName), s.AltSize));
    ui->MemoPad->SetBackgroundColor(ColorFromSetting(s.WindowColor));
    for (QTreeWidget* view : {ui->TreeView1, ui->PZListView}) {
        view->setFont(font);
        QPalette p = view->palette();
        p.setColor(QPalette::Base, ui->MemoPad->BackgroundColor());
        view->setPalette(p);
    }
}

void TForm1::SaveSettings() {
    common::IniFile& ini = settingsFile_;
    const MainSettings& s = mainSettings_;
    const QFont& font = ui->MemoPad->font();
    const QFont& altFont = ui->MemoPad->AltFont();
    ini.WriteString("Fonts", "Name", font.family().toStdString());
    ini.WriteInteger("Fonts", "Size", font.pointSize());
    ini.WriteString("Fonts", "AltName", altFont.family().toStdString());
    ini.WriteInteger("Fonts", "AltSize", altFont.pointSize());
    ini.WriteInteger("Fonts", "WindowColor", ColorToSetting(ui->MemoPad->BackgroundColor()));
    ini.WriteInteger("Fonts", "HotSpotColor", s.HotSpotColor);
    ini.WriteInteger("Fonts", "FontColor", ColorToSetting(ui->MemoPad->TextColor()));
    ini.WriteInteger("Fonts", "TemplateColor", s.TemplateColor);
    ini.WriteInteger("Fonts", "PhoneColor", s.PhoneColor);
    ini.WriteInteger("Fonts", "HighlightText", ColorToSetting(ui->MemoPad->HighlightTextColor()));
    ini.WriteInteger("Fonts", "HighlightBack", ColorToSetting(ui->MemoPad->HighlightBackColor()));

    ini.WriteBool("HotKey", "CTRL", s.CTRL);
    ini.WriteBool("HotKey", "ALT", s.ALT);
    ini.WriteBool("HotKey", "SHIFT", s.SHIFT);
    ini.WriteString("HotKey", "KEY", s.KEY);
    ini.WriteBool("HotKey", "NewDocCTRL", s.NewDocCTRL);
    ini.WriteBool("HotKey", "NewDocALT", s.NewDocALT);
    ini.WriteBool("HotKey", "NewDocSHIFT", s.NewDocSHIFT);
    ini.WriteString("HotKey", "NewDocKEY", s.NewDocKEY);
    ini.WriteBool("HotKey", "AutoGenDocName", s.AutoGenDocName);

    ini.WriteBool("Defaults", "AlwaysOnTop", s.AlwaysOnTop);
    ini.WriteBool("Defaults", "ShowHints", s.ShowHints);
    ini.WriteBool("Defaults", "UseSounds", s.UseSounds);
    ini.WriteBool("Defaults", "ReminderAlarm", ui->ReminderAlarm1->isChecked());
    ini.WriteBool("Defaults", "ShowButtonBar", !ui->ButtonPanel1->isHidden());
    ini.WriteBool("Defaults", "Gutter", ui->GutterBtn->isChecked());

    ini.WriteBool("ListView", "SortAscending", s.SortAscending);
    ini.WriteInteger("ListView", "SortColumn", s.SortColumn);
    for (int i = 0; i < 5; ++i) {
        ini.WriteInteger("ListView", "Column" + std::to_string(i),
                         ui->PZListView->header()->sectionSize(i));
    }

    ini.WriteInteger("Splitters", "Category", SplitterPosition(*ui->CategorySplitter));
    ini.WriteInteger("Splitters", "Document", SplitterPosition(*ui->DocumentSplitter));

    QTreeWidgetItem* category = SelectedCategory();
    ini.WriteString("Defaults", "LastCategoryName",
                    category != nullptr ? GetCategoryPath(category) : std::string());

    // A maximised window keeps the bounds it returns to, so the next start can restore both.
    const bool maximized = isMaximized();
    const QRect bounds = maximized ? normalGeometry() : geometry();
    ini.WriteBool("WindowAttributes", "Maximized", maximized);
    ini.WriteInteger("WindowAttributes", "Top", bounds.top());
    ini.WriteInteger("WindowAttributes", "Left", bounds.left());
    ini.WriteInteger("WindowAttributes", "Width", bounds.width());
    ini.WriteInteger("WindowAttributes", "Height", bounds.height());
}
