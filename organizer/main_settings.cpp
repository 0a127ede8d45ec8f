// Reading the main window's settings from CV.INI when it is first shown, and writing them
// back as the last step of closing.
#include "organizer/main_settings.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "common/date_time_text.h"
#include "common/protected_secret.h"
#include "common/text_decoding.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/documents/document_list.h"
#include "organizer/editor/editor_controller.h"
#include "organizer/main_form.h"
#include "organizer/normal_bounds.h"
#include "organizer/whois/whois_controller.h"
#include "platform/column_fit.h"
#include "store/utf8.h"
#include "ui_main_form.h"

namespace {

constexpr std::size_t kMaxFontName = 20;
constexpr std::size_t kMaxKeyName = 4;
constexpr int kMinColumnWidth = 16;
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

const std::vector<SettingRow>& MainSettingRows() {
    using S = MainSettings;
    static const std::vector<SettingRow> rows = {
        {"Fonts", "Name", &S::Name, 0, 0, kMaxFontName},
        {"Fonts", "Size", &S::Size},
        {"Fonts", "AltName", &S::AltName, 0, 0, kMaxFontName},
        {"Fonts", "AltSize", &S::AltSize},
        {"Fonts", "WindowColor", &S::WindowColor},
        {"Fonts", "HotSpotColor", &S::HotSpotColor},
        {"Fonts", "FontColor", &S::FontColor},
        {"Fonts", "TemplateColor", &S::TemplateColor},
        {"Fonts", "PhoneColor", &S::PhoneColor},
        {"Fonts", "HighlightText", &S::HighlightText},
        {"Fonts", "HighlightBack", &S::HighlightBack},
        {"HotKey", "CTRL", &S::CTRL},
        {"HotKey", "ALT", &S::ALT},
        {"HotKey", "SHIFT", &S::SHIFT},
        {"HotKey", "KEY", &S::KEY, 0, 0, kMaxKeyName},
        {"HotKey", "NewDocCTRL", &S::NewDocCTRL},
        {"HotKey", "NewDocALT", &S::NewDocALT},
        {"HotKey", "NewDocSHIFT", &S::NewDocSHIFT},
        {"HotKey", "NewDocKEY", &S::NewDocKEY, 0, 0, kMaxKeyName},
        {"HotKey", "AutoGenDocName", &S::AutoGenDocName},
        {"Defaults", "AlwaysOnTop", &S::AlwaysOnTop},
        {"Defaults", "ShowHints", &S::ShowHints},
        {"Defaults", "UseSounds", &S::UseSounds},
        {"Defaults", "ReminderAlarm", &S::ReminderAlarm},
        {"Defaults", "ShowButtonBar", &S::ShowButtonBar},
        {"Defaults", "Gutter", &S::Gutter},
        {"ListView", "SortAscending", &S::SortAscending},
        // The sort column indexes the list's five columns.
        {"ListView", "SortColumn", &S::SortColumn, 0, 4},
        // A narrower column could not be found and widened again.
        {"ListView", "Column0", &S::Column0, kMinColumnWidth},
        {"ListView", "Column1", &S::Column1, kMinColumnWidth},
        {"ListView", "Column2", &S::Column2, kMinColumnWidth},
        {"ListView", "Column3", &S::Column3, kMinColumnWidth},
        {"ListView", "Column4", &S::Column4, kMinColumnWidth},
        {"Splitters", "Category", &S::CategorySplitter},
        {"Splitters", "Document", &S::DocumentSplitter},
        {"Defaults", "LastCategoryName", &S::LastCategoryName},
        {"WindowAttributes", "Maximized", &S::Maximized},
        {"WindowAttributes", "Top", &S::WindowTop},
        {"WindowAttributes", "Left", &S::WindowLeft},
        {"WindowAttributes", "Width", &S::WindowWidth},
        {"WindowAttributes", "Height", &S::WindowHeight},
    };
    return rows;
}

namespace {

common::SecretProtector SecretsOf(const common::IniFile& ini) {
    return common::SecretProtector(common::SecretKeyPathFor(ini.FileName()), ini.Env());
}

}  // namespace

void ReadMainSettings(const common::IniFile& ini, MainSettings& settings) {
    common::IniFile::Contents contents = ini.ReadAll();
    common::ReadSettingRows(MainSettingRows(), contents.values, settings);
    ReadOptionSettings(ini, contents.values, settings);
    settings.unreadable = std::move(contents.failure);
}

void WriteMainSettings(common::IniWriteBatch& ini, const MainSettings& settings) {
    common::WriteSettingRows(MainSettingRows(), ini, settings);
}

const std::vector<SettingRow>& OptionSettingRows() {
    using S = MainSettings;
    constexpr std::size_t kAnyLength = std::string::npos;
    constexpr bool kSealed = true;
    constexpr bool kReadOnly = false;
    static const std::vector<SettingRow> rows = {
        {"EMail", "Server", &S::EMailServer},
        {"EMail", "Id", &S::EMailId},
        {"EMail", "PW", &S::EMailPW, 0, 0, kAnyLength, kSealed},
        {"EMail", "Port", &S::EMailPort},
        {"EMail", "MapiTo", &S::MapiTo, 0, 0, kAnyLength, !kSealed, kReadOnly},
        {"RAS", "UseRAS", &S::UseRAS},
        {"RAS", "Service", &S::RASService},
        // A port or command outside the lists is kept: the dial takes its defaults then.
        {"Dialer", "Port", &S::DialerPort},
        {"Dialer", "Command", &S::DialerCommand},
        {"Dialer", "Confirm", &S::DialerConfirm},
        {"Dialer", "COM1", &S::DialerDevice1, 0, 0, kAnyLength, !kSealed, kReadOnly},
        {"Dialer", "COM2", &S::DialerDevice2, 0, 0, kAnyLength, !kSealed, kReadOnly},
        {"Dialer", "COM3", &S::DialerDevice3, 0, 0, kAnyLength, !kSealed, kReadOnly},
        {"Dialer", "COM4", &S::DialerDevice4, 0, 0, kAnyLength, !kSealed, kReadOnly},
        {"Whois", "Server", &S::WhoisServer},
    };
    return rows;
}

void ReadOptionSettings(const common::IniFile& ini, const common::IniDocument& values,
                        MainSettings& settings) {
    const common::SecretProtector secrets = SecretsOf(ini);
    common::ReadSettingRows(OptionSettingRows(), values, settings, &secrets);
}

void ReadOptionSettings(const common::IniFile& ini, MainSettings& settings) {
    ReadOptionSettings(ini, ini.ReadAll().values, settings);
}

void WriteOptionSettings(common::IniWriteBatch& ini, const MainSettings& settings) {
    common::SecretProtector secrets = SecretsOf(ini.File());
    common::WriteSettingRows(OptionSettingRows(), ini, settings, &secrets);
}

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
