// The real message boxes: each belongs to the window whose input raised it, also when that
// window is not the active one, and is kept above other windows (a window kept on top among
// them); a question whose Yes gives up work has No as its default button.
#include "platform/qt_messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace platform {
namespace {

// Runs look on the box once it shows, then closes it with its Escape button.
void WhenTheBoxShows(std::function<void(QMessageBox&)> look) {
    QTimer::singleShot(0, [look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        look(*box);
        box->reject();
    });
}

// A window with a button that raises a box, as the floater's importer does.
class Raiser : public QDialog {
  public:
    Raiser(QtMessages& boxes, bool onTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        auto* layout = new QVBoxLayout(this);
        button_ = new QPushButton("Save", this);
        layout->addWidget(button_);
        connect(button_, &QPushButton::clicked, this, [&boxes] { boxes.Show("Must decide."); });
    }
    QPushButton& Button() { return *button_; }

  private:
    QPushButton* button_ = nullptr;
};

TEST(QtMessagesTest, ABoxBelongsToTheWindowWhoseInputRaisedIt) {
    QtMessages boxes([] { return std::string("Corrim Vesk Floater"); });
    for (bool onTop : {true, false}) {
        Raiser raiser(boxes, onTop);
        // Another window is the active one: the box still goes with the window clicked.
        QWidget other;
        raiser.show();
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        bool looked = false;
        WhenTheBoxShows([&](QMessageBox& box) {
            looked = true;
            EXPECT_EQ(box.parentWidget(), &raiser);
            EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << onTop;
        });
        QTest::mouseClick(&raiser.Button(), Qt::LeftButton);
        EXPECT_TRUE(looked);
    }
}

TEST(QtMessagesTest, AQuestionThatGivesUpWorkDefaultsToNo) {
    QtMessages boxes([] { return std::string("Corrim Vesk Organizer"); });
    QMessageBox::StandardButton byDefault = QMessageBox::NoButton;
    WhenTheBoxShows([&](QMessageBox& box) { byDefault = box.standardButton(box.defaultButton()); });
    // Escape closes the box in WhenTheBoxShows: the answer is No either way.
    EXPECT_EQ(boxes.AskDefaultNo(BoxKind::kWarning, "Quit without saving?"), Answer::kNo);
    EXPECT_EQ(byDefault, QMessageBox::No);
}

}  // namespace
}  // namespace platform
