// The options dialog: the editor's fonts and colours with a live sample, the two global hot
// keys, the dial-up entry, the modem dialler, the button bar and sounds, the SMTP settings,
// and the two lists of the link database (web links and e-mail addresses), which change in
// the database at once, button by button. Everything else is only read back by whoever opened
// the dialog, once it is closed with OK.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/link_store.h"
#include "organizer/editor/text_editor.h"
#include "organizer/main_settings.h"

class LinksController;
class QTreeWidget;
class QLineEdit;
class QPushButton;
namespace Ui {
class TOptionsForm;
}

class TOptionsForm : public QDialog {
    Q_OBJECT

  public:
    // The settings and editor state the dialog shows and gives back.
    struct Values {
        MainSettings settings;  // its hot keys, sounds, colours and the options' sections
        bool buttonBar = true;
        EditorLook look;
    };

    // links stores and deletes the links of the two lists, and refreshes what shows the link
    // list.
    explicit TOptionsForm(LinksController& links, QWidget* parent = nullptr);
    ~TOptionsForm() override;

    // Fills the dialog. dialUpEntries are the dial-up phone-book entries, or nothing where
    // this system has no dial-up networking: the group then says so and stays disabled.
    void FormShow(const Values& values,
                  const std::optional<std::vector<std::string>>& dialUpEntries);
    // The dialog's choices over the values it was shown with.
    Values Result() const;
    // The sample editor, which holds the chosen fonts and colours.
    const TextEditor& Sample() const;

    // Applies the dialog's current choices to the sample editor.
    void UpdateColors();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FitToContents();
    void FormCreate();
    void ConnectHandlers();
    void ColorButtonClick(QPushButton* button);
    // kind 0: the e-mail addresses; kind 1: the web links.
    void FillList(int kind);
    // The widgets of one of the two list pages.
    struct ListPage {
        QTreeWidget* list = nullptr;
        QLineEdit* link = nullptr;
        QLineEdit* name = nullptr;
        QPushButton* add = nullptr;
        QPushButton* update = nullptr;
        QPushButton* remove = nullptr;
        const char* question = nullptr;
    };
    const ListPage& Page(int kind) const { return pages_[kind]; }
    void ListViewClick(int kind);
    void AddBtnClick(int kind);
    void EditBtnClick(int kind);
    void DeleteBtnClick(int kind);

    std::unique_ptr<Ui::TOptionsForm> ui;
    LinksController& links_;
    Values shown_;
    ListPage pages_[2];
};
