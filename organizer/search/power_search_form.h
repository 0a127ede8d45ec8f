// The Power Search window: finds documents of the document database by words, category and
// dates, lists the hits and opens one in the main window. Its criteria live in the section
// Search of the settings file, read at every showing and written when the window goes.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "common/date_time_text.h"

namespace common {
class DocumentRepository;
}
struct OrganizerContext;
class SearchController;

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace Ui {
class TESearchForm;
}

class TESearchForm : public QWidget {
    Q_OBJECT

  public:
    // Searches the documents, opens a hit through the search area of the main window, and
    // takes the settings file, the clock and the locale of its dates from the program's
    // context (all kept by reference).
    TESearchForm(common::DocumentRepository& documents, SearchController& searchArea,
                 const OrganizerContext& context, QWidget* parent = nullptr);
    ~TESearchForm() override;

    void FormShow();
    void LoadDocumentListBox();
    void ReadIni();
    void SaveIni();
    void FindBtnClick();
    void AllFilesRadioClick();
    void BetweenRadioClick();
    void PZListView1DblClick();
    void LoadSelectedToMainScreen();

    // The text of the status bar.
    QString StatusText() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FormCreate();
    void Search();
    void Scan(common::DocumentRepository& documents);

    std::unique_ptr<Ui::TESearchForm> ui_;
    common::DocumentRepository& documents_;
    SearchController& searchArea_;
    const OrganizerContext& context_;
    common::DateTimeTextFormat dateText_;
    // The criteria are written back only once they were read: a window never shown would
    // otherwise replace the saved criteria with empty ones.
    bool criteriaRead_ = false;

    QTabWidget* PageControl1 = nullptr;
    QPushButton* FindBtn = nullptr;
    QLabel* Wordslbl = nullptr;
    QComboBox* SearchCategory = nullptr;
    QLabel* Categorylbl = nullptr;
    QCheckBox* IncludeSubs = nullptr;
    QCheckBox* MatchCase = nullptr;
    QGroupBox* SelectModeBox = nullptr;
    QRadioButton* SelectModeItems[4] = {};
    QRadioButton* AllFilesRadio = nullptr;
    QRadioButton* CreateModifiedRadio = nullptr;
    QRadioButton* BetweenRadio = nullptr;
    QDateEdit* FromDate = nullptr;
    QLabel* Andlbl = nullptr;
    QDateEdit* ToDate = nullptr;
    QRadioButton* MonthRadio = nullptr;
    QSpinBox* PrevMonth = nullptr;
    QLabel* monthlbl = nullptr;
    QRadioButton* DayRadio = nullptr;
    QSpinBox* PrevDay = nullptr;
    QLabel* daylbl = nullptr;
    QLineEdit* FindText = nullptr;
    QTreeWidget* PZListView1 = nullptr;
    QLabel* StatusBar1 = nullptr;
};
