// However large an edit of a freshly opened document is, and however the undo history fares
// with it, the edit is saved: by Save, by turning to another row and by closing the window.
// One Undo takes back a paste or a Replace All. The edits are made with keys and the
// clipboard as the user makes them.
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

#include "../modal_script.h"
#include "../text_commands/editor_window_fixture.h"
#include "organizer/text_commands/search_dialog.h"

namespace organizer_testing {
namespace {

class EditsAreSavedTest;

struct EditCase {
    const char* name;
    std::string text;  // the document's text as it is opened
    std::function<void(EditsAreSavedTest&)> edit;
    // The text after one Undo, where one Undo takes the edit back.
    std::optional<std::string> afterOneUndo;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

enum class SavedBy { kSave, kRowChange, kClose };

class EditsAreSavedTest : public EditorWindowTest,
                          public ::testing::WithParamInterface<std::tuple<EditCase, SavedBy>> {
  public:
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&Memo(), key, mods); }
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        Key(Qt::Key_V, Qt::ControlModifier);
    }
    void ReplaceAll(const char* what, const char* with) {
        Key(Qt::Key_R, Qt::ControlModifier);
        auto* dialog = Find<SearchDialog>("ReplaceDialog1");
        ASSERT_TRUE(dialog->isVisible());
        QTest::keyClicks(dialog->findChild<QLineEdit*>("FindText"), what);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("ReplaceText"), with);
        dialog->findChild<QPushButton*>("ReplaceAllBtn")->click();
        dialog->close();
        Memo().setFocus();
    }
    std::string StoredText(const std::string& key) {
        return common::DecodeDocumentRecord(StoredValue(key)).text;
    }
};

std::string Lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + std::to_string(i) + "\r\n";
    return text;
}

std::function<void(EditsAreSavedTest&)> TypedEdits(int count) {
    // Typed each at the paragraph's start, so that none joins the one before.
    return [count](EditsAreSavedTest& t) {
        for (int i = 0; i < count; ++i) {
            t.Key(Qt::Key_X);
            t.Key(Qt::Key_Home);
        }
    };
}

std::function<void(EditsAreSavedTest&)> Pasted(std::string text) {
    return [text](EditsAreSavedTest& t) {
        t.Key(Qt::Key_X);  // typed before the paste: kept as well
        t.Paste(QString::fromStdString(text));
    };
}

const EditCase kCases[] = {
    {"Typed256", "start", TypedEdits(256), {}},
    {"Typed257", "start", TypedEdits(257), {}},
    {"Typed258", "start", TypedEdits(258), {}},
    {"Paste5KB", "start", Pasted(std::string(5 * 1024, 'p')), "xstart"},
    {"Paste10KB", "start", Pasted(std::string(10 * 1024, 'p')), "xstart"},
    {"Paste200Lines", "start", Pasted(Lines(200, "pasted line ")), "xstart"},
    {"ReplaceAll400", Lines(200, "a cat named cat "),
     [](EditsAreSavedTest& t) { t.ReplaceAll("cat", "dog"); }, Lines(200, "a cat named cat ")},
    {"Delete300Paragraphs",
     Lines(320, "paragraph "),
     [](EditsAreSavedTest& t) {
         t.Key(Qt::Key_Home, Qt::ControlModifier);
         for (int i = 0; i < 300; ++i) t.Key(Qt::Key_Down, Qt::ShiftModifier);
         t.Key(Qt::Key_Delete);
     },
     {}},
};

TEST_P(EditsAreSavedTest, TheRecordHoldsTheEdit) {
    const auto& [c, savedBy] = GetParam();
    StartWith({{"Work_Doc", Record("Doc", c.text)}, {"Work_Other", Record("Other", "other")}});
    ASSERT_EQ(Memo().Text(), c.text);
    c.edit(*this);
    const std::string edited = Memo().Text();
    ASSERT_NE(edited, c.text);
    EXPECT_TRUE(Memo().Modified());
    switch (savedBy) {
        case SavedBy::kSave:
            Key(Qt::Key_S, Qt::ControlModifier);
            break;
        case SavedBy::kRowChange: {
            const int row = RowShowing("Other");
            ASSERT_GE(row, 0);
            QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCenter(row));
            // The reactions to the selection change are queued.
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            ASSERT_EQ(Memo().Text(), "other");
            break;
        }
        case SavedBy::kClose:
            ASSERT_TRUE(form_->close());
            break;
    }
    EXPECT_EQ(StoredText("Work_Doc"), edited);
    if (savedBy == SavedBy::kSave) {
        EXPECT_FALSE(Memo().Modified());
        if (c.afterOneUndo) {
            Key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(Memo().Text(), *c.afterOneUndo);
            EXPECT_TRUE(Memo().Modified());
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<EditsAreSavedTest::ParamType>& info) {
    static const char* const kBy[] = {"Save", "RowChange", "Close"};
    return std::string(std::get<0>(info.param).name) + "_" +
           kBy[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Edits, EditsAreSavedTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(SavedBy::kSave, SavedBy::kRowChange,
                                                              SavedBy::kClose)),
                         CaseName);

}  // namespace
}  // namespace organizer_testing
