// Reading the main window's settings from CV.INI when it is first shown, and writing them
// back as the last step of closing.
#include "organizer/main_settings.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <type_traits>

#include "common/date_time_text.h"
#include "common/protected_secret.h"
#include "common/text_decoding.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/documents/document_list.h"
#include "organizer/editor/editor_controller.h"
#include "organizer/main_form.h"
#include "organizer/normal_bounds.h"
#include "organizer/whois/whois_controller.h"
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
        {"ListView", "SortAscending", &S::SortAscending},
        // The sort column indexes the list's five columns.
        {"ListView", "SortColumn", &S::SortColumn, 0, 4},
    };
    return rows;
}

namespace {

void ReadRows(const std::vector<SettingRow>& rows, const common::IniFile& ini,
              MainSettings& settings) {
    const MainSettings defaults;
    const common::SecretProtector secrets(common::SecretKeyPathFor(ini.FileName()), ini.Env());
    for (const SettingRow& row : rows) {
        std::visit(
            [&](auto member) {
                using Value = std::decay_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    std::string text = ini.ReadString(row.section, row.key, defaults.*member);
                    if (row.sealed) text = secrets.Reveal(text);
                    settings.*member = store::CutUtf8(text, row.maxBytes);
                } else if constexpr (std::is_same_v<Value, bool>) {
                    settings.*member = ini.ReadBool(row.section, row.key, defaults.*member);
                } else {
                    settings.*member =
                        std::clamp(ini.ReadInteger(row.section, row.key, defaults.*member),
                                   row.least, row.most);
                }
            },
            row.member);
    }
}

void WriteRows(const std::vector<SettingRow>& rows, common::IniWriteBatch& ini,
               const MainSettings& settings) {
    common::SecretProtector secrets(common::SecretKeyPathFor(ini.File().FileName()),
                                    ini.File().Env());
    for (const SettingRow& row : rows) {
        std::visit(
            [&](auto member) {
                using Value = std::decay_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    ini.WriteString(
                        row.section, row.key,
                        row.sealed ? secrets.Protect(settings.*member) : settings.*member);
                } else if constexpr (std::is_same_v<Value, bool>) {
                    ini.WriteBool(row.section, row.key, settings.*member);
                } else {
                    ini.WriteInteger(row.section, row.key, settings.*member);
                }
            },
            row.member);
    }
}

}  // namespace

void ReadSettingRows(const common::IniFile& ini, MainSettings& settings) {
    ReadRows(MainSettingRows(), ini, settings);
}

void WriteSettingRows(common::IniWriteBatch& ini, const MainSettings& settings) {
    WriteRows(MainSettingRows(), ini, settings);
}

void CopySettingRows(const std::vector<SettingRow>& rows, const MainSettings& from,
                     MainSettings& to) {
    for (const SettingRow& row : rows) {
        std::visit([&](auto member) { to.*member = from.*member; }, row.member);
    }
}

const std::vector<SettingRow>& OptionSettingRows() {
    using S = MainSettings;
    static const std::vector<SettingRow> rows = {
        {"EMail", "Server", &S::EMailServer},
        {"EMail", "Id", &S::EMailId},
        {"EMail", "PW", &S::EMailPW, 0, 0, std::string::npos, true},
        {"EMail", "Port", &S::EMailPort},
        {"RAS", "UseRAS", &S::UseRAS},
        {"RAS", "Service", &S::RASService},
        // A port or command outside the lists is kept: the dial takes its defaults then.
        {"Dialer", "Port", &S::DialerPort},
        {"Dialer", "Command", &S::DialerCommand},
        {"Dialer", "Confirm", &S::DialerConfirm},
        {"Whois", "Server", &S::WhoisServer},
    };
    return rows;
}

void ReadOptionSettings(const common::IniFile& ini, MainSettings& settings) {
    ReadRows(OptionSettingRows(), ini, settings);
}

void WriteOptionSettings(common::IniWriteBatch& ini, const MainSettings& settings) {
    WriteRows(OptionSettingRows(), ini, settings);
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
    // user's formats and the list's font: a fixed width would cut the time off.
    if (column < kReminderColumn || column > kCreatedColumn) return kDefaultColumnWidth;
    const QTreeWidget& list = *ui->PZListView;
    const QString widest = QString::fromStdString(dateText_.FormatWithTime(
        common::FromQDateTime(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)))));
    const int text = list.fontMetrics().horizontalAdvance(widest);
    const int caption =
        list.header()->fontMetrics().horizontalAdvance(list.headerItem()->text(column)) +
        list.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &list);
    const int margins = 2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &list) +
                        list.fontMetrics().averageCharWidth();
    return std::max({kDefaultColumnWidth, text, caption}) + margins;
}

void TForm1::LoadSettings() {
    common::IniFile& ini = settingsFile_;
    MainSettings& s = mainSettings_;
    ReadSettingRows(ini, s);

    ui->MemoPad->SetHighlightColors(
        ColorFromSetting(ini.ReadInteger("Fonts", "HighlightText", 0)),
        ColorFromSetting(ini.ReadInteger("Fonts", "HighlightBack", 0xFFFF)));

    ui->GutterBtn->setChecked(ini.ReadBool("Defaults", "Gutter", true));
    editor_->GutterBtnClick();

    ui->ButtonPanel1->setVisible(ini.ReadBool("Defaults", "ShowButtonBar", true));

    QHeaderView* header = ui->PZListView->header();
    for (int i = 0; i < 5; ++i) {
        int width =
            ini.ReadInteger("ListView", "Column" + std::to_string(i), DefaultColumnWidth(i));
        header->resizeSection(i, qMax(kMinColumnWidth, width));
    }

    SetSplitterPosition(*ui->CategorySplitter, ini.ReadInteger("Splitters", "Category", 200));
    SetSplitterPosition(*ui->DocumentSplitter, ini.ReadInteger("Splitters", "Document", 100));

    if (ini.ReadBool("Defaults", "ReminderAlarm", false)) ReminderAlarm1Click();

    if (ini.ReadInteger("WindowAttributes", "Width", 0) > 0) {
        bool maximized = ini.ReadBool("WindowAttributes", "Maximized", false);
        int top = ini.ReadInteger("WindowAttributes", "Top", 0);
        int left = ini.ReadInteger("WindowAttributes", "Left", 0);
        int width = ini.ReadInteger("WindowAttributes", "Width", 200);
        int height = ini.ReadInteger("WindowAttributes", "Height", 200);
        ApplyWindowBounds(maximized, QRect(left, top, qMax(1, width), qMax(1, height)));
    }

    ReadOptionSettings(ini, s);
    whois_->SetRasSettings(s.UseRAS, s.RASService);

    QFont font(common::TextFromBytes(s.Name), s.Size);
    ui->MemoPad->setFont(font);
    ui->MemoPad->SetTextColor(ColorFromSetting(s.FontColor));
    ui->MemoPad->SetAltFont(QFont(common::TextFromBytes(s.AltName), s.AltSize));
    ui->MemoPad->SetBackgroundColor(ColorFromSetting(s.WindowColor));
    for (QTreeWidget* view : {ui->TreeView1, ui->PZListView}) {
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
    // The editor holds the fonts and colours as they are now.
    const QFont& font = ui->MemoPad->font();
    const QFont& altFont = ui->MemoPad->AltFont();
    s.Name = font.family().toStdString();
    s.Size = font.pointSize();
    s.AltName = altFont.family().toStdString();
    s.AltSize = altFont.pointSize();
    s.WindowColor = ColorToSetting(ui->MemoPad->BackgroundColor());
    s.FontColor = ColorToSetting(ui->MemoPad->TextColor());
    WriteSettingRows(ini, s);
    ini.WriteInteger("Fonts", "HighlightText", ColorToSetting(ui->MemoPad->HighlightTextColor()));
    ini.WriteInteger("Fonts", "HighlightBack", ColorToSetting(ui->MemoPad->HighlightBackColor()));

    ini.WriteBool("Defaults", "ReminderAlarm", commands_->Action("ReminderAlarm1").isChecked());
    ini.WriteBool("Defaults", "ShowButtonBar", !ui->ButtonPanel1->isHidden());
    ini.WriteBool("Defaults", "Gutter", ui->GutterBtn->isChecked());

    for (int i = 0; i < 5; ++i) {
        ini.WriteInteger("ListView", "Column" + std::to_string(i),
                         ui->PZListView->header()->sectionSize(i));
    }

    ini.WriteInteger("Splitters", "Category", SplitterPosition(*ui->CategorySplitter));
    ini.WriteInteger("Splitters", "Document", SplitterPosition(*ui->DocumentSplitter));

    QTreeWidgetItem* category = categoriesArea_->SelectedCategory();
    ini.WriteString(
        "Defaults", "LastCategoryName",
        category != nullptr ? categoriesArea_->GetCategoryPath(category) : std::string());

    // A maximised window keeps the bounds it returns to, so the next start can restore both.
    const bool maximized = isMaximized();
    const QRect bounds = normalBounds_->Bounds();
    ini.WriteBool("WindowAttributes", "Maximized", maximized);
    ini.WriteInteger("WindowAttributes", "Top", bounds.top());
    ini.WriteInteger("WindowAttributes", "Left", bounds.left());
    ini.WriteInteger("WindowAttributes", "Width", bounds.width());
    ini.WriteInteger("WindowAttributes", "Height", bounds.height());
    ini.Commit();
}
