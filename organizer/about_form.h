// The about box: the program icon, the product name and the version, and an OK button. Made
// for each showing and freed once closed.
#pragma once

#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace Ui {
class TAboutBox;
}

class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* owner);
    ~TAboutBox() override;

    void FormCreate();
    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TAboutBox> ui_;
    QFrame* panel_ = nullptr;
    QLabel* programIcon_ = nullptr;
    QLabel* productName_ = nullptr;
    QLabel* version_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
