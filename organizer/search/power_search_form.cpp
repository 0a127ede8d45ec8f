#include "organizer/search/power_search_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/ascii_case.h"
#include "common/category_path.h"
#include "common/convert_error.h"
#include "common/date_time.h"
#include "common/document_header.h"
#include "common/document_key.h"
#include "common/document_record.h"
#include "common/document_repository.h"
#include "common/first_error.h"
#include "common/ini_file.h"
#include "common/scope_exit.h"
#include "common/text_decoding.h"
#include "organizer/organizer_context.h"
#include "organizer/search/power_search.h"
#include "organizer/search/search_controller.h"
#include "organizer/search/search_settings.h"
#include "platform/application.h"
#include "platform/column_fit.h"
#include "platform/stored_text.h"
#include "platform/string_table.h"
#include "platform/wait_cursor.h"
#include "ui_power_search_form.h"

namespace {

constexpr int kMonthDays = 30;
// How often a long search lets the windows repaint.
constexpr qint64 kPaintIntervalMs = 50;

using common::EConvertError;

QDate StoredDate(const std::string& line) {
    std::optional<common::DateTime> value = common::ValueTextToDateTime(line);
    if (!value) throw EConvertError("'" + line + "' is not a valid floating point value");
    return common::ToQDateTime(*value).date();
}

using platform::WaitCursor;

// A document that passed every test, as a thread of the scan found it.
struct SearchHit {
    int rank;  // in key order
    std::string name;
    std::string category;  // as shown
    std::string created;   // header lines, as stored
    std::string modified;
    std::size_t characters;
};

// Reading and testing the records shares out well over a few cores; more only contend for
// the memory bus.
int SearchThreads() {
    constexpr unsigned kMostThreads = 4;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads));
}

}  // namespace

TESearchForm::TESearchForm(common::DocumentRepository& documents, SearchController& searchArea,
                           const OrganizerContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ui_(std::make_unique<Ui::TESearchForm>()),
      documents_(documents),
      searchArea_(searchArea),
      context_(context),
      dateText_(context.locale) {
    ui_->setupUi(this);
    PageControl1 = ui_->PageControl1;
    Wordslbl = ui_->Wordslbl;
    FindText = ui_->FindText;
    Categorylbl = ui_->Categorylbl;
    SearchCategory = ui_->SearchCategory;
    IncludeSubs = ui_->IncludeSubs;
    MatchCase = ui_->MatchCase;
    SelectModeBox = ui_->SelectMode;
    SelectModeItems[0] = ui_->SelectModeItem0;
    SelectModeItems[1] = ui_->SelectModeItem1;
    SelectModeItems[2] = ui_->SelectModeItem2;
    SelectModeItems[3] = ui_->SelectModeItem3;
    AllFilesRadio = ui_->AllFilesRadio;
    CreateModifiedRadio = ui_->CreateModifiedRadio;
    BetweenRadio = ui_->BetweenRadio;
    FromDate = ui_->FromDate;
    Andlbl = ui_->Andlbl;
    ToDate = ui_->ToDate;
    MonthRadio = ui_->MonthRadio;
    PrevMonth = ui_->PrevMonth;
    monthlbl = ui_->monthlbl;
    DayRadio = ui_->DayRadio;
    PrevDay = ui_->PrevDay;
    daylbl = ui_->daylbl;
    FindBtn = ui_->FindBtn;
    PZListView1 = ui_->PZListView1;
    StatusBar1 = ui_->StatusBar1;
    // The short date of the user's locale is known only when the window is made.
    for (QDateEdit* date : {FromDate, ToDate}) {
        date->setDisplayFormat(context_.locale.dateFormat(QLocale::ShortFormat));
    }

    auto guarded = [this](void (TESearchForm::*handler)()) {
        return [this, handler] { platform::Guard([this, handler] { (this->*handler)(); }); };
    };
    connect(FindBtn, &QPushButton::clicked, this, guarded(&TESearchForm::FindBtnClick));
    connect(FindText, &QLineEdit::returnPressed, this, guarded(&TESearchForm::FindBtnClick));
    for (QRadioButton* radio : {AllFilesRadio, CreateModifiedRadio}) {
        connect(radio, &QRadioButton::clicked, this, guarded(&TESearchForm::AllFilesRadioClick));
    }
    for (QRadioButton* radio : {BetweenRadio, MonthRadio, DayRadio}) {
        connect(radio, &QRadioButton::clicked, this, guarded(&TESearchForm::BetweenRadioClick));
    }
    connect(PZListView1, &QTreeWidget::itemDoubleClicked, this,
            guarded(&TESearchForm::PZListView1DblClick));
    FormCreate();
    AllFilesRadioClick();
    platform::ShowAsDialog(*this);
}

TESearchForm::~TESearchForm() {
    platform::Guard([this] { SaveIni(); });
}

void TESearchForm::FormCreate() {
    using platform::LoadQStr;
    setWindowTitle(LoadQStr(2400));
    for (int i = 0; i < 3; ++i) PageControl1->setTabText(i, LoadQStr(2402 + i));
    FindBtn->setText(LoadQStr(2406));
    FindBtn->setToolTip(LoadQStr(2407));
    Wordslbl->setText(LoadQStr(2410));
    Wordslbl->setToolTip(LoadQStr(2411));
    FindText->setToolTip(LoadQStr(2411));
    Categorylbl->setText(LoadQStr(2412));
    Categorylbl->setToolTip(LoadQStr(2413));
    SearchCategory->setToolTip(LoadQStr(2413));
    IncludeSubs->setText(LoadQStr(2414));
    IncludeSubs->setToolTip(LoadQStr(2415));
    MatchCase->setText(LoadQStr(2420));
    MatchCase->setToolTip(LoadQStr(2421));
    SelectModeBox->setTitle(LoadQStr(2422));
    SelectModeBox->setToolTip(LoadQStr(2423));
    for (int i = 0; i < 4; ++i) SelectModeItems[i]->setText(LoadQStr(2424 + i));
    AllFilesRadio->setText(LoadQStr(2430));
    AllFilesRadio->setToolTip(LoadQStr(2431));
    CreateModifiedRadio->setText(LoadQStr(2432));
    CreateModifiedRadio->setToolTip(LoadQStr(2433));
    BetweenRadio->setText(LoadQStr(2434));
    BetweenRadio->setToolTip(LoadQStr(2435));
    Andlbl->setText(LoadQStr(2436));
    MonthRadio->setText(LoadQStr(2438));
    MonthRadio->setToolTip(LoadQStr(2439));
    monthlbl->setText(LoadQStr(2440));
    DayRadio->setText(LoadQStr(2438));
    daylbl->setText(LoadQStr(2442));
    QTreeWidgetItem* header = PZListView1->headerItem();
    for (int i = 0; i < 5; ++i) header->setText(i, LoadQStr(2450 + i));
    header->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    // 100 pixels a column and 75 for the size, or what their captions and the dates need in
    // the user's format at the present scale: a date cut off shows no day.
    const QString date = QString::fromStdString(
        dateText_.Format(common::FromQDateTime(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)))));
    for (int i = 0; i < 5; ++i) {
        const bool dated = i == 2 || i == 3;
        PZListView1->setColumnWidth(
            i, platform::FittedColumnWidth(
                   *PZListView1, i, dated ? QStringList{date} : QStringList{}, i == 4 ? 75 : 100));
    }
}

void TESearchForm::keyPressEvent(QKeyEvent* event) {
    // Esc leaves the window, as it leaves every dialog; a list or calendar that is open takes
    // its Esc first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TESearchForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) platform::Guard([this] { FormShow(); });
}

void TESearchForm::FormShow() {
    const QDate today = context_.clock->Now().date();
    ToDate->setDate(today);
    FromDate->setDate(today.addDays(-7));
    LoadDocumentListBox();
    ReadIni();
    PageControl1->setCurrentIndex(0);
    // The user came to type the words to locate.
    FindText->setFocus(Qt::OtherFocusReason);
    FindText->selectAll();
}

void TESearchForm::LoadDocumentListBox() {
    WaitCursor wait;
    SearchCategoryList categories;
    documents_.VisitKeys([&](const std::string& key) { categories.AddKey(key); });
    SearchCategory->clear();
    SearchCategory->addItem(kAllSearchCategories);
    for (const std::string& entry : categories.Entries())
        platform::AddStoredEntry(*SearchCategory, entry);
}

void TESearchForm::ReadIni() {
    const SearchSettings settings =
        ReadSearchSettings(common::IniFile(context_.settingsFile, *context_.fileEnv));
    SelectModeItems[settings.selectMode]->setChecked(true);
    FindText->setText(common::TextFromBytes(settings.searchText));
    SearchCategory->setEditText(common::TextFromBytes(settings.category));
    MatchCase->setChecked(settings.caseSensitive);
    IncludeSubs->setChecked(settings.includeSubs);
    criteriaRead_ = true;
}

void TESearchForm::SaveIni() {
    if (!criteriaRead_) {
        // Never shown: the section gets the criteria the window would have shown, so that it
        // is there, whole, after every run.
        common::IniFile file(context_.settingsFile, *context_.fileEnv);
        SearchSettings settings;
        try {
            settings = ReadSearchSettings(file);
        } catch (const common::EIniFileError&) {
            return;  // a file that cannot be read has been reported by the main window
        }
        WriteSearchSettings(file, settings);
        return;
    }
    SearchSettings settings;
    for (int i = 0; i < 4; ++i) {
        if (SelectModeItems[i]->isChecked()) settings.selectMode = i;
    }
    settings.searchText = FindText->text().toStdString();
    settings.category = platform::StoredEntry(*SearchCategory);
    settings.caseSensitive = MatchCase->isChecked();
    settings.includeSubs = IncludeSubs->isChecked();
    common::IniFile file(context_.settingsFile, *context_.fileEnv);
    WriteSearchSettings(file, settings);
}

void TESearchForm::AllFilesRadioClick() {
    const bool dated = CreateModifiedRadio->isChecked();
    FromDate->setEnabled(dated && BetweenRadio->isChecked());
    ToDate->setEnabled(dated && BetweenRadio->isChecked());
    PrevMonth->setEnabled(dated && MonthRadio->isChecked());
    PrevDay->setEnabled(dated && DayRadio->isChecked());
}

void TESearchForm::BetweenRadioClick() {
    CreateModifiedRadio->setChecked(true);
    AllFilesRadioClick();
}

QString TESearchForm::StatusText() const {
    return StatusBar1->text();
}

void TESearchForm::FindBtnClick() {
    common::FirstError error;
    {
        WaitCursor wait;
        error.Run([this] { Search(); });
    }
    StatusBar1->setText(QString::number(PZListView1->topLevelItemCount()) + " Document(s) found.");
    error.Rethrow();
}

void TESearchForm::Search() {
    // Whether it holds records, and the records themselves, in one opening of the file.
    documents_.InOneOpening([&] {
        if (documents_.Empty()) return;
        StatusBar1->setText("Searching");
        PZListView1->clear();
        // Shown before the scan rather than after it.
        StatusBar1->repaint();
        Scan(documents_);
    });
}

void TESearchForm::Scan(common::DocumentRepository& documents) {
    int mode = 0;
    for (int i = 0; i < 4; ++i) {
        if (SelectModeItems[i]->isChecked()) mode = i;
    }
    const CategoryTest categoryTest(platform::StoredEntry(*SearchCategory),
                                    IncludeSubs->isChecked());
    const WordTest wordTest(FindText->text().toStdString(), static_cast<SelectMode>(mode),
                            MatchCase->isChecked());
    const QDate today = context_.clock->Now().date();
    DateTest dateTest = DateTest::AnyDate();
    if (CreateModifiedRadio->isChecked()) {
        if (BetweenRadio->isChecked()) {
            dateTest = DateTest::Between(FromDate->date(), ToDate->date());
        } else if (MonthRadio->isChecked()) {
            dateTest = DateTest::Since(today, PrevMonth->value() * kMonthDays);
        } else {
            dateTest = DateTest::Since(today, PrevDay->value());
        }
    }

    auto shownDate = [this](const std::string& line) {
        std::optional<common::DateTime> value = common::ValueTextToDateTime(line);
        return QString::fromStdString(value ? dateText_.Format(*value) : std::string());
    };
    // The windows are repainted now and then during a long scan; user input waits, so no
    // command runs inside the search (the database's busy count holds back the rest).
    QElapsedTimer sincePaint;
    sincePaint.start();
    auto paintNowAndThen = [&sincePaint] {
        if (sincePaint.elapsed() >= kPaintIntervalMs) {
            platform::Application::ProcessMessages();
            sincePaint.restart();
        }
    };
    // The clock is asked only now and then while the keys go by.
    constexpr int kKeysBetweenClockReads = 256;
    int keysSeen = 0;
    auto passes = [&](const std::string& key) {
        if (++keysSeen % kKeysBetweenClockReads == 0) paintNowAndThen();
        return categoryTest.Passes(key);
    };
    // The records are tested on several threads, in the order they lie in the file; only
    // the list of hits is shared. The rows are made here afterwards, in key order.
    std::mutex hitsMutex;
    std::vector<SearchHit> hits;
    auto test = [&](int rank, const std::string& key, std::string_view value) {
        common::DocumentRecordView record;
        try {
            record = common::ViewDocumentRecord(value);
        } catch (const common::EDamagedRecord&) {
            return;  // nothing of it can be searched
        }
        std::string name = common::DocumentNameOfKey(key);
        if (!wordTest.Passes(name, record.text)) return;
        const std::vector<std::string> lines = common::SplitHeaderLines(record.header);
        SearchHit hit{rank,
                      std::move(name),
                      common::CategoryPathForDisplay(common::CategoryPathOfKey(key)),
                      common::HeaderLineAt(lines, common::kHeaderCreated),
                      common::HeaderLineAt(lines, common::kHeaderModified),
                      0};
        if (dateTest.NeedsDates() &&
            !dateTest.Passes(StoredDate(hit.created), StoredDate(hit.modified))) {
            return;
        }
        // Counted as the editor shows the text: a line end counts two, as it does there.
        hit.characters = common::CharacterCount(record.text);
        const std::lock_guard<std::mutex> lock(hitsMutex);
        hits.push_back(std::move(hit));
    };
    documents.VisitAll(passes, test, SearchThreads(), paintNowAndThen);
    std::sort(hits.begin(), hits.end(),
              [](const SearchHit& a, const SearchHit& b) { return a.rank < b.rank; });
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(hits.size()));
    const common::ScopeExit dropUnlisted([&rows] { qDeleteAll(rows); });
    for (const SearchHit& hit : hits) {
        auto* row = new QTreeWidgetItem;
        rows.append(row);
        // The rows keep the names as the keys hold them: a double click opens that document.
        platform::SetStoredText(*row, 0, hit.name);
        platform::SetStoredText(*row, 1, hit.category);
        row->setText(2, shownDate(hit.created));
        row->setText(3, shownDate(hit.modified));
        row->setText(4, QString::number(hit.characters));
        row->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    }
    PZListView1->setUpdatesEnabled(false);
    const common::ScopeExit updatesOn([this] { PZListView1->setUpdatesEnabled(true); });
    PZListView1->addTopLevelItems(std::exchange(rows, {}));
}

void TESearchForm::PZListView1DblClick() {
    LoadSelectedToMainScreen();
}

void TESearchForm::LoadSelectedToMainScreen() {
    const QList<QTreeWidgetItem*> selected = PZListView1->selectedItems();
    if (selected.isEmpty()) return;
    const std::string name = platform::StoredText(*selected.front(), 0);
    const std::string shownPath = platform::StoredText(*selected.front(), 1);
    searchArea_.ShowSearchHit(common::CategoryPathFromItemPath(shownPath), name);
}
