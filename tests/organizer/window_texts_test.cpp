// The texts of the organizer's windows at their default sizes, measured with the fonts they
// are drawn in: no label, button, tab, group, chosen entry of a list box or column caption is
// narrower than its text, no calendar cuts off a week, and no window is narrower than its title
// bar needs, so nothing shows cut off ("Category ...", "Highlight Backgroun").
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "modal_script.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/memo_gutter.h"
#include "organizer/reminders/alarm_form.h"
#include "organizer/search/power_search_form.h"
#include "organizer/text_commands/spell_dialog.h"
#include "organizer_fixture.h"
#include "platform/qt_messages.h"
#include "platform/title_width.h"

namespace organizer_testing {
namespace {

// The text as shown: without the "&" that only underlines the next letter.
QString Shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

int Widest(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

class CutTexts {
  public:
    // Every text of the window's shown widgets that does not fit, as "where: text (needs n,
    // has m)"; every page of its tab widgets is shown in turn.
    static std::vector<std::string> Of(QWidget& window) {
        CutTexts cut;
        if (window.isWindow() && !window.windowTitle().isEmpty() &&
            !window.windowFlags().testFlag(Qt::FramelessWindowHint)) {
            cut.Check(window, window.windowTitle(),
                      platform::TitleBarWidth(window.windowTitle(), window.font()), window.width());
        }
        cut.Walk(window);
        return cut.found_;
    }

  private:
    void Walk(QWidget& root) {
        QApplication::processEvents();
        Scan(root);
        for (QTabWidget* tabs : root.findChildren<QTabWidget*>()) {
            if (!tabs->isVisible()) continue;
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == shown) continue;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                Scan(*tabs->widget(i));
            }
            tabs->setCurrentIndex(shown);
        }
    }

    void Scan(QWidget& root) {
        for (QLabel* label : root.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() ||
                Qt::mightBeRichText(label->text())) {
                continue;
            }
            const QString text = Shown(label->text());
            Check(*label, text, Widest(label->fontMetrics(), text),
                  label->contentsRect().width() - 2 * label->margin());
        }
        for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || button->text().isEmpty()) continue;
            if (qobject_cast<QCheckBox*>(button) != nullptr ||
                qobject_cast<QRadioButton*>(button) != nullptr) {
                // The box or circle, the gap and the text.
                Check(*button, button->text(), button->sizeHint().width(), button->width());
            } else {
                Check(*button, button->text(), Widest(button->fontMetrics(), Shown(button->text())),
                      button->width());
            }
        }
        for (QGroupBox* group : root.findChildren<QGroupBox*>()) {
            if (!group->isVisible() || group->title().isEmpty()) continue;
            Check(*group, group->title(),
                  group->fontMetrics().horizontalAdvance(Shown(group->title())), group->width());
        }
        for (QTabBar* bar : root.findChildren<QTabBar*>()) {
            if (!bar->isVisible()) continue;
            for (int i = 0; i < bar->count(); ++i) {
                Check(*bar, bar->tabText(i),
                      bar->fontMetrics().horizontalAdvance(Shown(bar->tabText(i))),
                      bar->tabRect(i).width());
            }
        }
        for (QCalendarWidget* calendar : root.findChildren<QCalendarWidget*>()) {
            // The weekdays and six weeks, each row as tall as its text.
            if (!calendar->isVisible()) continue;
            auto* days = calendar->findChild<QTableView*>("qt_calendar_calendarview");
            if (days == nullptr) continue;
            const int rows = days->model()->rowCount();
            const int last = days->rowViewportPosition(rows - 1) + days->rowHeight(rows - 1);
            Check(*calendar, QStringLiteral("the last week"), last, days->viewport()->height());
            for (int row = 0; row < rows; ++row) {
                Check(*calendar, QStringLiteral("week %1").arg(row), days->fontMetrics().height(),
                      days->rowHeight(row));
            }
        }
        for (QComboBox* box : root.findChildren<QComboBox*>()) {
            // The entry chosen, beside the box's arrow (a font name such as "Nimbus Sans [urw]").
            if (!box->isVisible() || box->isEditable() || box->currentText().isEmpty()) continue;
            QStyleOptionComboBox option;
            option.initFrom(box);
            const QSize text(box->fontMetrics().horizontalAdvance(box->currentText()),
                             box->fontMetrics().height());
            Check(*box, box->currentText(),
                  box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width(),
                  box->width());
        }
        for (QTreeView* list : root.findChildren<QTreeView*>()) {
            if (!list->isVisible() || list->isHeaderHidden() || list->model() == nullptr) continue;
            const QHeaderView* header = list->header();
            for (int c = 0; c < header->count(); ++c) {
                const QString caption = list->model()->headerData(c, Qt::Horizontal).toString();
                if (caption.isEmpty() || header->isSectionHidden(c)) continue;
                Check(*list, caption, header->fontMetrics().horizontalAdvance(caption),
                      header->sectionSize(c));
            }
        }
    }

    void Check(const QWidget& widget, const QString& text, int needs, int has) {
        if (has >= needs) return;
        found_.push_back(widget.objectName().toStdString() + ": " + text.toStdString() +
                         " (needs " + std::to_string(needs) + ", has " + std::to_string(has) + ")");
    }

    std::vector<std::string> found_;
};

// Looks at a modal dialog while it is shown, then closes it.
ModalScript::Step Look(const std::string& what) {
    return [what](QWidget& dialog) {
        EXPECT_EQ(CutTexts::Of(dialog), std::vector<std::string>{}) << what;
        dialog.close();
    };
}

class WindowTextsTest : public OrganizerTest {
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

// Each dialog the menus open, at its default size.
TEST_F(WindowTextsTest, TheDialogsShowTheirWholeTexts) {
    StartWithTwoDocuments();
    struct Row {
        const char* action;
        const char* what;
    };
    const Row rows[] = {
        {"Options1", "the options"},
        {"About1", "the about box"},
        {"NewBaseCategory1", "the name dialog as \"Category Name\""},
        {"NewDocument1", "the name dialog as \"Document Name\""},
        {"RenameDocument1", "the name dialog as \"Rename Document\""},
        {"SetReminder1", "the reminder dialog"},
        {"EmailDoc1", "the e-mail dialog"},
    };
    for (const Row& row : rows) {
        ModalScript script({Look(row.what)});
        Trigger(row.action);
    }
    // Two rows for the importer of merged documents.
    List().selectAll();
    QApplication::processEvents();
    {
        ModalScript script({Look("the document importer")});
        Trigger("MergeSelected1");
    }
}

// The windows that stay open beside the main window.
TEST_F(WindowTextsTest, TheModelessWindowsShowTheirWholeTexts) {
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
        EXPECT_EQ(CutTexts::Of(*shown), std::vector<std::string>{}) << title;
        shown->close();
    }
    form_->SearchArea().SetSearchForm(nullptr);
}

// The alarm and the spelling dialog, filled as they are shown; the alarm's document name can
// be read but not changed.
TEST_F(WindowTextsTest, TheAlarmAndTheSpellingDialogShowTheirWholeTexts) {
    TAlarmForm alarm;
    alarm.FormShow("Quarterly report for the board", 0);
    alarm.show();
    EXPECT_EQ(CutTexts::Of(alarm), std::vector<std::string>{});
    EXPECT_TRUE(alarm.findChild<QLineEdit*>("DocumentName")->isReadOnly());

    SpellDialog spelling(nullptr);
    spelling.ShowWord("sentense", {"sentence", "sentences"});
    spelling.show();
    EXPECT_EQ(CutTexts::Of(spelling), std::vector<std::string>{});
}

// A box is as wide as its title bar needs, however short its text.
TEST_F(WindowTextsTest, MessageBoxesShowTheirWholeTitle) {
    platform::QtMessages boxes([] { return std::string("Corrim Vesk Organizer"); });
    for (const char* text : {"OK", "Document already exists!"}) {
        QTimer::singleShot(0, [text] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(CutTexts::Of(*box), std::vector<std::string>{}) << text;
            box->close();
        });
        boxes.Show(text);
    }
}

// The main window: the list's date columns show the time, the gutter shows a line number of
// five digits whole.
TEST_F(WindowTextsTest, TheListShowsTheTimeAndTheGutterFiveDigits) {
    QString text;
    for (int i = 0; i < 12200; ++i) text += QStringLiteral("line\r\n");
    WriteFile(TreeFile(), "Work\r\n");
    StoreRecords({{"Work_Long", Record("Long", text.toStdString())}});
    WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
    StartActive();
    const QTreeView& list = List();
    ASSERT_EQ(RowCount(), 1);
    // The name column shows the name of the document a first start makes.
    EXPECT_GE(list.header()->sectionSize(0),
              list.fontMetrics().horizontalAdvance(QStringLiteral("Default Document.")) + 6);
    for (int column = 2; column <= 3; ++column) {
        const QString cell = Shown(0, column);
        EXPECT_GE(list.header()->sectionSize(column),
                  list.fontMetrics().horizontalAdvance(cell) + 6)
            << cell.toStdString();
    }
    EXPECT_EQ(CutTexts::Of(*form_), std::vector<std::string>{});

    auto& memo = *Find<MemoEdit>("MemoPad");
    auto& gutter = *Find<MemoGutter>("PlusGutter1");
    memo.moveCursor(QTextCursor::End);
    memo.ensureCursorVisible();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    int largest = 0;
    for (const MemoGutter::Row& row : gutter.VisibleRows()) largest = std::max(largest, row.number);
    ASSERT_GE(largest, 10000);
    EXPECT_GE(gutter.width(), gutter.WidthFor(largest));
    EXPECT_GE(gutter.width(), gutter.fontMetrics().horizontalAdvance(QString::number(largest)));
}

}  // namespace
}  // namespace organizer_testing
