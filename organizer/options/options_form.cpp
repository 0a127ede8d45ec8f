#include "organizer/options/options_form.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "common/text_decoding.h"
#include "desktop/url_highlighter.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/memo_highlighter.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/links/links_controller.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/stored_text.h"
#include "platform/string_table.h"
#include "platform/wait_cursor.h"
#include "store/utf8.h"
#include "ui_options_form.h"

namespace {

// In characters of the dialog's font.
constexpr int kWidestFontBox = 24;

constexpr int kAddresses = 0;
constexpr int kWebLinks = 1;
constexpr std::size_t kMaxKeyName = 4;
// What the sample holds for a font list without a selection.
constexpr char kSampleFont[] = "Arial";
constexpr char kSampleAltFont[] = "MS Sans Serif";
// The property of a colour button that holds its colour while the dialog is open.
constexpr char kColorProperty[] = "Tag";

// Normal font and a link, the alternate font and a template field, a phone number, and a
// highlighted run.
const std::string kSampleText =
    "This is the standard font and an https://www.example.org\r\n"
    "\x04"
    "and this is the alternate font.\x04 [TemplateText]\r\n"
    "Phone: #:555-1212\r\n"
    "And \x03some selected\x03 Text.";

QColor ColorOf(const QPushButton* button) {
    return button->property(kColorProperty).value<QColor>();
}

// A button's colour as the editor's hot spots take it.
platform::TColor TColorOf(const QPushButton* button) {
    return static_cast<platform::TColor>(ColorToSetting(ColorOf(button)));
}

void SetColor(QPushButton* button, const QColor& color) {
    button->setProperty(kColorProperty, color);
    // The button shows its colour; only the button, not its hint, which would take the
    // colour too and could hide its own text.
    button->setStyleSheet(
        QString("#%1 { background-color: %2 }").arg(button->objectName(), color.name()));
}

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// What an edit shows of a stored value: its bytes read with the program's one text rule.
QString Shown(const std::string& stored) {
    return common::TextFromBytes(stored);
}

// What is stored from an edit: the stored bytes themselves for as long as the edit shows them
// unchanged, so that a value stored in another encoding is never written back altered.
std::string Kept(const QString& text, const std::string& stored) {
    return text == Shown(stored) ? stored : text.toStdString();
}

// The index of the entry whose text the box shows, -1 when the text is none of them.
int ShownIndex(const QComboBox* box) {
    return box->findText(box->currentText(), Qt::MatchExactly);
}

// The property of a font list that holds the entry standing in for a font that is not
// installed: the font the sample is drawn in instead.
constexpr char kStandInProperty[] = "standIn";

// Selects the family in the list; one that is not installed shows the family drawn in its
// place, which stands in for it: while that entry stays selected, the name is kept.
void SelectFont(QComboBox* box, const QString& family, const QString& sampleFamily) {
    int index = box->findText(family, Qt::MatchFixedString);
    int standIn = -1;
    if (index < 0) {
        index = standIn =
            box->findText(QFontInfo(QFont(sampleFamily)).family(), Qt::MatchFixedString);
    }
    box->setProperty(kStandInProperty, standIn);
    box->setCurrentIndex(index);
}

// The family the list chose, or nothing while it shows the one standing in or none.
std::optional<QString> ChosenFont(const QComboBox* box) {
    const int index = box->currentIndex();
    if (index < 0 || index == box->property(kStandInProperty).toInt()) return std::nullopt;
    return box->currentText();
}

}  // namespace

TOptionsForm::TOptionsForm(LinksController& links, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TOptionsForm>()), links_(links) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Other links show italic on the tooltip colour here, where the editor underlines them.
    desktop::TURLHighlighter& highlighter = ui->MemoSample->Highlighter();
    desktop::THighlightInfo other = highlighter.OtherURL();
    other.Style = desktop::fsItalic;
    other.Background = platform::clInfoBk;
    highlighter.SetOtherURL(other);
    ui->MemoSample->SetText(kSampleText);
    ui->MemoSample->setFont(QFont(kSampleFont));
    ui->MemoSample->SetAltFont(QFont(kSampleAltFont));
    ui->MemoSample->SetModified(false);
    pages_[kAddresses] = {ui->EmailListView,         ui->EmailAddress, ui->FullName,
                          ui->AddEmailBtn,           ui->EditEmailBtn, ui->DeleteEmailBtn,
                          "Delete Selected Address?"};
    pages_[kWebLinks] = {ui->URLListView, ui->URLEdit,      ui->URLDesc,           ui->AddURLBtn,
                         ui->EditURLBtn,  ui->DeleteURLBtn, "Delete Selected URL?"};
    FormCreate();
    ConnectHandlers();
    // Every page's caption shows.
    ui->PageControl1->setUsesScrollButtons(false);
    FitToContents();
}

void TOptionsForm::FitToContents() {
    // Fixed at what the pages need with their texts and the colour buttons as they are drawn
    // (a button showing its colour is larger than a plain one), so that no label is cut.
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(QSize(345, 385)));
}

TOptionsForm::~TOptionsForm() = default;

const TextEditor& TOptionsForm::Sample() const {
    return *ui->MemoSample;
}

void TOptionsForm::FormCreate() {
    using platform::LoadQStr;
    setWindowTitle(LoadQStr(54));
    ui->OkBtn->setText(LoadQStr(1));
    ui->CancelBtn->setText(LoadQStr(2));
    ui->OkBtn->setDefault(true);
    ui->PageControl1->setTabText(0, LoadQStr(2000));
    ui->PageControl1->setTabText(1, LoadQStr(2001));
    ui->PageControl1->setTabText(2, LoadQStr(2002));
    ui->PageControl1->setTabText(3, LoadQStr(2003));

    struct Text {
        QWidget* label;
        QWidget* control;
        int caption;
        int hint;
        bool colon;
    };
    const Text texts[] = {
        {ui->fontnamelbl, ui->FontListBox, 2010, 2011, false},
        {ui->altfontnamelbl, ui->AltFontListBox, 2022, 2023, false},
        {ui->Sizelbl, ui->FontSize, 2012, 2013, false},
        {ui->SizeLbl1, ui->AltFontSize, 2012, 2013, false},
        {ui->samplelbl, nullptr, 2014, 0, false},
        {ui->fontcolorlbl, ui->FontColor, 2016, 2017, false},
        {ui->backgroundcolorlbl, ui->WindowColor, 2018, 2019, false},
        {ui->hotspotlbl, ui->HotSpotColor, 2020, 2021, false},
        {ui->HighForeColorlbl, ui->HighForeBtn, 2024, 2025, false},
        {ui->HighBackColorlbl, ui->HighBackBtn, 2026, 2027, false},
        {ui->PhoneColorLbl, ui->PhoneColorBtn, 2028, 2029, false},
        {ui->TemplateColorLbl, ui->TemplateColorBtn, 2050, 2051, false},
        {ui->HotKeyGrp, ui->HotKeyGrp, 2030, 2031, false},
        {ui->ClipHotKeyGrp, ui->ClipHotKeyGrp, 2032, 2033, false},
        {ui->AutoGenDocName, ui->AutoGenDocName, 2034, 2035, false},
        {ui->URLlbl, ui->URLEdit, 2040, 2041, true},
        {ui->URLDesclbl, ui->URLDesc, 2076, 2077, true},
        {nullptr, ui->URLListView, 0, 2043, false},
        {ui->AddURLBtn, ui->AddURLBtn, 2044, 2045, false},
        {ui->AddEmailBtn, ui->AddEmailBtn, 2044, 2045, false},
        {ui->EditURLBtn, ui->EditURLBtn, 2046, 2047, false},
        {ui->EditEmailBtn, ui->EditEmailBtn, 2046, 2047, false},
        {ui->DeleteURLBtn, ui->DeleteURLBtn, 2048, 2049, false},
        {ui->DeleteEmailBtn, ui->DeleteEmailBtn, 2048, 2049, false},
        {ui->AddresseeNamelbl, ui->FullName, 2058, 2059, true},
        {ui->EmailAddresslbl, ui->EmailAddress, 2060, 2061, true},
        {ui->SMTPServerlbl, ui->SMTPServer, 2056, 2057, false},
        {ui->SMTPIdlbl, ui->SMTPId, 2052, 2053, false},
        {ui->SMTPPwordlbl, ui->SMTPPword, 2054, 2055, false},
        {ui->SMTPPortlbl, ui->SMTPPort, 2062, 2063, false},
        {ui->ToggleButtonBar, ui->ToggleButtonBar, 2220, 2221, false},
        {ui->UseSounds, ui->UseSounds, 2222, 2223, false},
        {ui->UseRas, ui->UseRas, 2064, 2065, false},
        {nullptr, ui->RASServices, 0, 2067, false},
        {ui->DialerGroupBox, ui->DialerGroupBox, 2068, 2069, false},
        {ui->Portlbl, ui->DialerPort, 2070, 2071, false},
        {ui->commandlbl, ui->DialerCommand, 2072, 2073, false},
        {ui->DialerConfirm, ui->DialerConfirm, 2074, 2075, false},
    };
    for (const Text& text : texts) {
        if (text.label != nullptr) {
            const QString caption = LoadQStr(text.caption) + (text.colon ? ":" : "");
            text.label->setProperty(text.label->property("title").isValid() ? "title" : "text",
                                    caption);
        }
        if (text.control != nullptr && text.hint != 0)
            text.control->setToolTip(LoadQStr(text.hint));
    }
    ui->URLListView->setHeaderLabels({LoadQStr(2040), LoadQStr(2076)});
    ui->EmailListView->setHeaderLabels({LoadQStr(2060), LoadQStr(2058)});
    for (QTreeWidget* list : {ui->URLListView, ui->EmailListView}) {
        list->setColumnWidth(0, 150);
        list->setColumnWidth(1, 150);
    }
    // Update and Delete wait for a row of their list to be selected.
    for (QPushButton* button :
         {ui->EditURLBtn, ui->DeleteURLBtn, ui->EditEmailBtn, ui->DeleteEmailBtn}) {
        button->setEnabled(false);
    }
    // The password passes from the file through the dialog back to the file unseen.
    ui->SMTPPword->hide();
    ui->SMTPPwordlbl->hide();
    ui->RasMissinglbl->setText("Dial-up networking is not available on this system.");
    ui->RasMissinglbl->hide();
}

void TOptionsForm::ConnectHandlers() {
    connect(ui->OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* button : {ui->FontColor, ui->WindowColor, ui->HotSpotColor, ui->HighForeBtn,
                                ui->HighBackBtn, ui->TemplateColorBtn, ui->PhoneColorBtn}) {
        connect(button, &QPushButton::clicked, this,
                [this, button] { platform::Guard([&] { ColorButtonClick(button); }); });
    }
    auto update = [this] { platform::Guard([this] { UpdateColors(); }); };
    for (QSpinBox* box : {ui->FontSize, ui->AltFontSize}) {
        connect(box, &QSpinBox::valueChanged, this, update);
    }
    for (QComboBox* box : {ui->FontListBox, ui->AltFontListBox}) {
        connect(box, &QComboBox::currentIndexChanged, this, update);
    }
    for (int kind : {kAddresses, kWebLinks}) {
        const ListPage& page = Page(kind);
        auto run = [this, kind](void (TOptionsForm::*handler)(int)) {
            return [this, kind, handler] { platform::Guard([&] { (this->*handler)(kind); }); };
        };
        connect(page.list, &QTreeWidget::itemSelectionChanged, this,
                run(&TOptionsForm::ListViewClick));
        connect(page.add, &QPushButton::clicked, this, run(&TOptionsForm::AddBtnClick));
        connect(page.update, &QPushButton::clicked, this, run(&TOptionsForm::EditBtnClick));
        connect(page.remove, &QPushButton::clicked, this, run(&TOptionsForm::DeleteBtnClick));
    }
}

void TOptionsForm::FormShow(const Values& values,
                            const std::optional<std::vector<std::string>>& dialUpEntries) {
    shown_ = values;
    const MainSettings& s = values.settings;
    // Changes of the boxes while they are filled would update the sample early.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(ui->FontSize), QSignalBlocker(ui->AltFontSize),
        QSignalBlocker(ui->FontListBox), QSignalBlocker(ui->AltFontListBox)};

    ui->RASServices->clear();
    if (dialUpEntries) {
        for (const std::string& entry : *dialUpEntries) {
            ui->RASServices->addItem(QString::fromStdString(entry));
        }
    }
    // Without dial-up networking the group says so once here, rather than an error box.
    ui->RasMissinglbl->setVisible(!dialUpEntries);
    ui->UseRas->setEnabled(dialUpEntries.has_value());
    ui->RASServices->setEnabled(dialUpEntries.has_value());
    ui->ToggleButtonBar->setChecked(values.buttonBar);

    ui->SMTPServer->setText(Shown(s.EMailServer));
    ui->SMTPId->setText(Shown(s.EMailId));
    ui->SMTPPword->setText(Shown(s.EMailPW));
    ui->SMTPPort->setText(Shown(s.EMailPort));
    ui->UseRas->setChecked(s.UseRAS);
    ui->RASServices->setCurrentText(Shown(s.RASService));
    ui->DialerPort->setCurrentIndex(
        s.DialerPort >= 0 && s.DialerPort < ui->DialerPort->count() ? s.DialerPort : -1);
    ui->DialerCommand->setCurrentIndex(
        s.DialerCommand >= 0 && s.DialerCommand < ui->DialerCommand->count() ? s.DialerCommand
                                                                             : -1);
    ui->DialerConfirm->setChecked(s.DialerConfirm);

    // A link database that cannot be read leaves both lists empty; the rest of the dialog
    // works all the same.
    try {
        FillList(kAddresses);
        FillList(kWebLinks);
    } catch (const std::exception& e) {
        platform::ErrorLater(e.what());
    }
    ui->PageControl1->setCurrentIndex(0);

    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    // Each box as wide as the longest family name, up to a width that keeps the dialog on a
    // small screen: a name cut off ("Nimbus Sans [un") cannot be told from its neighbours.
    int longest = 0;
    for (const QString& family : families) longest = std::max<int>(longest, family.size());
    for (QComboBox* box : {ui->FontListBox, ui->AltFontListBox}) {
        box->clear();
        box->addItems(families);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(std::min(longest, kWidestFontBox));
    }
    ui->FontSize->setValue(values.look.font.pointSize());
    ui->AltFontSize->setValue(values.look.altFont.pointSize());
    SelectFont(ui->FontListBox, values.look.font.family(), QString::fromLatin1(kSampleFont));
    SelectFont(ui->AltFontListBox, values.look.altFont.family(),
               QString::fromLatin1(kSampleAltFont));

    SetColor(ui->FontColor, values.look.fontColor);
    SetColor(ui->WindowColor, values.look.windowColor);
    SetColor(ui->HotSpotColor, ColorFromSetting(s.HotSpotColor));
    SetColor(ui->PhoneColorBtn, ColorFromSetting(s.PhoneColor));
    SetColor(ui->TemplateColorBtn, ColorFromSetting(s.TemplateColor));
    SetColor(ui->HighForeBtn, values.look.highlightText);
    SetColor(ui->HighBackBtn, values.look.highlightBack);
    UpdateColors();

    ui->UseSounds->setChecked(s.UseSounds);
    ui->CTRL->setChecked(s.CTRL);
    ui->ALT->setChecked(s.ALT);
    ui->shift->setChecked(s.SHIFT);
    ui->NewDocCTRL->setChecked(s.NewDocCTRL);
    ui->NewDocALT->setChecked(s.NewDocALT);
    ui->NewDocSHIFT->setChecked(s.NewDocSHIFT);
    ui->AutoGenDocName->setChecked(s.AutoGenDocName);
    ui->UseKey->setCurrentText(common::TextFromBytes(s.KEY));
    ui->NewDocUSEKEY->setCurrentText(common::TextFromBytes(s.NewDocKEY));
}

void TOptionsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Sized once every control is drawn as it will be, then centred.
    FitToContents();
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void TOptionsForm::UpdateColors() {
    MemoEdit& sample = *ui->MemoSample;
    ::SetHotKeysForMemo(sample, TColorOf(ui->HotSpotColor), TColorOf(ui->TemplateColorBtn),
                        TColorOf(ui->PhoneColorBtn));
    sample.SetHighlightColors(ColorOf(ui->HighForeBtn), ColorOf(ui->HighBackBtn));
    sample.SetBackgroundColor(ColorOf(ui->WindowColor));
    sample.SetEndOfTextMarkColor(MemoEdit::Inverse(sample.BackgroundColor()));
    // The alternate font takes the one text colour too.
    sample.SetTextColor(ColorOf(ui->FontColor));
    QFont font = sample.font();
    QFont altFont = sample.AltFont();
    font.setPointSize(ui->FontSize->value());
    altFont.setPointSize(ui->AltFontSize->value());
    if (const std::optional<QString> chosen = ChosenFont(ui->FontListBox)) {
        font.setFamily(*chosen);
    }
    if (const std::optional<QString> chosen = ChosenFont(ui->AltFontListBox)) {
        altFont.setFamily(*chosen);
    }
    sample.setFont(font);
    sample.SetAltFont(altFont);
    sample.Highlighter().rehighlight();
    sample.viewport()->update();
}

void TOptionsForm::ColorButtonClick(QPushButton* button) {
    const QColor chosen = QColorDialog::getColor(ColorOf(button), this);
    // Nothing when the user cancels.
    if (!chosen.isValid()) return;
    SetColor(button, chosen);
    UpdateColors();
}

TOptionsForm::Values TOptionsForm::Result() const {
    Values v = shown_;
    MainSettings& s = v.settings;
    v.buttonBar = ui->ToggleButtonBar->isChecked();
    s.EMailServer = Kept(ui->SMTPServer->text(), s.EMailServer);
    s.EMailId = Kept(ui->SMTPId->text(), s.EMailId);
    s.EMailPW = Kept(ui->SMTPPword->text(), s.EMailPW);
    s.EMailPort = Kept(ui->SMTPPort->text(), s.EMailPort);
    s.UseRAS = ui->UseRas->isChecked();
    s.RASService = Kept(ui->RASServices->currentText(), s.RASService);
    s.DialerPort = ui->DialerPort->currentIndex();
    s.DialerCommand = ShownIndex(ui->DialerCommand);
    s.DialerConfirm = ui->DialerConfirm->isChecked();
    s.UseSounds = ui->UseSounds->isChecked();
    s.HotSpotColor = ColorToSetting(ColorOf(ui->HotSpotColor));
    s.PhoneColor = ColorToSetting(ColorOf(ui->PhoneColorBtn));
    s.TemplateColor = ColorToSetting(ColorOf(ui->TemplateColorBtn));
    s.CTRL = ui->CTRL->isChecked();
    s.ALT = ui->ALT->isChecked();
    s.SHIFT = ui->shift->isChecked();
    s.KEY = store::CutUtf8(ui->UseKey->currentText().toStdString(), kMaxKeyName);
    s.NewDocCTRL = ui->NewDocCTRL->isChecked();
    s.NewDocALT = ui->NewDocALT->isChecked();
    s.NewDocSHIFT = ui->NewDocSHIFT->isChecked();
    s.AutoGenDocName = ui->AutoGenDocName->isChecked();
    s.NewDocKEY = store::CutUtf8(ui->NewDocUSEKEY->currentText().toStdString(), kMaxKeyName);
    v.look = ui->MemoSample->Look();
    return v;
}

void TOptionsForm::FillList(int kind) {
    platform::WaitCursor wait;
    const ListPage& page = Page(kind);
    page.list->clear();
    for (const common::StoredLink& link : links_.ReadAll()) {
        if (common::IsEmailLinkKey(link.key) != (kind == kAddresses)) continue;
        // The row keeps the key as stored: Update and Delete find the link by it.
        auto* row = new QTreeWidgetItem(page.list);
        platform::SetStoredText(*row, 0, link.key);
        platform::SetStoredText(*row, 1, link.record.name);
    }
}

void TOptionsForm::ListViewClick(int kind) {
    const ListPage& page = Page(kind);
    QTreeWidgetItem* row = page.list->currentItem();
    const bool selected = row != nullptr && row->isSelected();
    page.link->setText(selected ? row->text(0) : QString());
    page.name->setText(selected ? row->text(1) : QString());
    page.update->setEnabled(selected);
    page.remove->setEnabled(selected);
}

void TOptionsForm::AddBtnClick(int kind) {
    const ListPage& page = Page(kind);
    links_.AddLinkToDb(Text(page.link), Text(page.name));
    // Shown as typed until the dialog is opened again.
    new QTreeWidgetItem(page.list, {page.link->text(), page.name->text()});
}

void TOptionsForm::EditBtnClick(int kind) {
    const ListPage& page = Page(kind);
    QTreeWidgetItem* row = page.list->currentItem();
    if (row == nullptr || !row->isSelected()) return;
    links_.DeleteLink(platform::StoredText(*row, 0));
    links_.AddLinkToDb(Text(page.link), Text(page.name));
    platform::SetStoredText(*row, 0, Text(page.link));
    platform::SetStoredText(*row, 1, Text(page.name));
}

void TOptionsForm::DeleteBtnClick(int kind) {
    const ListPage& page = Page(kind);
    // Nothing is asked about a row that is not there.
    QTreeWidgetItem* row = page.list->currentItem();
    if (row == nullptr || !row->isSelected()) return;
    if (platform::Application::Instance()->messages().AskDefaultNo(
            platform::BoxKind::kWarning, page.question) != platform::Answer::kYes) {
        return;
    }
    links_.DeleteLink(platform::StoredText(*row, 0));
    const int index = page.list->indexOfTopLevelItem(row);
    delete row;
    // The row above takes the selection; none when the first row went.
    page.list->setCurrentItem(nullptr);
    page.list->clearSelection();
    if (index > 0) page.list->setCurrentItem(page.list->topLevelItem(index - 1));
    ListViewClick(kind);
}
