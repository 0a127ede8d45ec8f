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
class TForm1;

namespace Ui {
class TESearchForm;
}

class TESearchForm : public QWidget {
    Q_OBJECT

  public:
    explicit TESearchForm(TForm1& mainForm, QWidget* parent = nullptr);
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
    TForm1& main_;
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
