// The keyboard in the organizer's dialogs: every button, check box and choice has an Alt
// letter, and no two share one within their dialog (a label's letter for its field counts
// too), so that each can be reached without the mouse.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTabWidget>

#include "modal_script.h"
#include "organizer/reminders/alarm_form.h"
#include "organizer/search/power_search_form.h"
#include "organizer/text_commands/spell_dialog.h"
#include "organizer_fixture.h"
#include "platform/qt_messages.h"

namespace organizer_testing {
namespace {

// A control drawn inside another one (a calendar's month arrows, a spin box's steps) is
// reached through the control it belongs to.
bool PartOfAnotherControl(const QWidget& widget) {
    for (const QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<const QCalendarWidget*>(up) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(up) != nullptr) {
            return true;
        }
        if (up->isWindow()) break;
    }
    return false;
}

// The page of a tab widget that holds `widget`, or null when it shows with every page.
const QWidget* PageOf(const QWidget& widget) {
    for (QTabWidget* tabs : widget.window()->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(&widget)) return tabs->widget(i);
        }
    }
    return nullptr;
}

// Every fault of the window's keys, as "name: text (what is wrong)". Two controls may share
// a letter only on different pages of a tab widget, as only one page shows at a time.
std::vector<std::string> KeyFaults(QWidget& window) {
    std::vector<std::string> faults;
    struct Taken {
        QKeySequence key;
        const QWidget* page;
        std::string where;
    };
    std::vector<Taken> taken;
    auto take = [&](const QWidget& widget, const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        const std::string where = widget.objectName().toStdString() + ": " + text.toStdString();
        if (key.isEmpty()) {
            faults.push_back(where + " (no Alt letter)");
            return;
        }
        const QWidget* page = PageOf(widget);
        for (const Taken& other : taken) {
            if (other.key == key && (other.page == page || !other.page || !page)) {
                faults.push_back(where + " (its letter also has " + other.where + ")");
            }
        }
        taken.push_back({key, page, where});
    };
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || PartOfAnotherControl(*button)) continue;
        take(*button, button->text());
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) take(*label, label->text());
    }
    for (QGroupBox* group : window.findChildren<QGroupBox*>()) {
        if (group->isCheckable()) take(*group, group->title());
    }
    return faults;
}

ModalScript::Step Look(const std::string& what) {
    return [what](QWidget& dialog) {
        EXPECT_EQ(KeyFaults(dialog), std::vector<std::string>{}) << what;
        dialog.close();
    };
}

class DialogKeysTest : public OrganizerTest {
  protected:
    void StartWithTwoDocuments() {
        WriteFile(TreeFile(), "Work\r\n");
        StoreRecords({{"Work_Notes", Record("Notes", "text")}, {"Work_Plan", Record("Plan")}});
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
        StartActive();
    }
    void Trigger(const char* action) {
        QAction* item = Find<QAction>(action);
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }
};

TEST_F(DialogKeysTest, EveryDialogButtonHasItsOwnAltLetter) {
    StartWithTwoDocuments();
    const std::pair<const char*, const char*> modal[] = {
        {"Options1", "the options"},
        {"About1", "the about box"},
        {"NewBaseCategory1", "the name dialog"},
        {"SetReminder1", "the reminder dialog"},
        {"EmailDoc1", "the e-mail dialog"},
    };
    for (const auto& [action, what] : modal) {
        ModalScript script({Look(what)});
        Trigger(action);
    }
    List().selectAll();
    QApplication::processEvents();
    {
        ModalScript script({Look("the document importer")});
        Trigger("MergeSelected1");
    }
}

// The windows that stay open beside the main window, and the alarm and the spelling dialog.
TEST_F(DialogKeysTest, EveryOtherWindowsButtonHasItsOwnAltLetter) {
    StartWithTwoDocuments();
    TESearchForm search(form_->Documents(), form_->SearchArea(), form_->Context());
    form_->SearchArea().SetSearchForm(&search);
    const std::pair<const char*, const char*> windows[] = {
        {"PowerSearch1", "Power Search"}, {"Find1", "Find"}, {"Replace1", "Replace"}};
    for (const auto& [action, title] : windows) {
        Trigger(action);
        QWidget* shown = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == title) shown = window;
        }
        ASSERT_NE(shown, nullptr) << title;
        EXPECT_EQ(KeyFaults(*shown), std::vector<std::string>{}) << title;
        shown->close();
    }
    form_->SearchArea().SetSearchForm(nullptr);

    TAlarmForm alarm;
    alarm.FormShow("Report", 0);
    alarm.show();
    EXPECT_EQ(KeyFaults(alarm), std::vector<std::string>{}) << "the alarm";
    SpellDialog spelling(nullptr);
    spelling.ShowWord("sentense", {"sentence"});
    spelling.show();
    EXPECT_EQ(KeyFaults(spelling), std::vector<std::string>{}) << "the spelling dialog";
}

// The boxes and the one-line prompt of both programs.
TEST_F(DialogKeysTest, BoxesAndThePromptHaveAltLetters) {
    platform::QtMessages boxes([] { return std::string("Corrim Vesk Organizer"); });
    auto lookNext = [] {
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(KeyFaults(*box), std::vector<std::string>{})
                << box->windowTitle().toStdString();
            box->close();
        });
    };
    lookNext();
    boxes.Ask(platform::BoxKind::kWarning, "Delete?");
    lookNext();
    boxes.Prompt("Rename", "Name:", "x");
}

}  // namespace
}  // namespace organizer_testing
