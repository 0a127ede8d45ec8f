// The main window's pop-up menus and what every menu item and tool button runs.
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "organizer/main_form.h"
#include "platform/application.h"
#include "ui_main_form.h"

namespace {

// The parameter is a QObject because both menu actions and tool buttons are tagged here. The
// number is kept as a property of the object, so tagging the same object again replaces it.
void SetTag(QObject* sender, int tag) {
    sender->setProperty(kCommandTagProperty, tag);
}

// The owner window is the menu's parent and deletes it; callers only keep the pointer.
QMenu* NewMenu(QWidget* owner, const char* name) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(name);
    return menu;
}

// The menu owns the new action, and "&" in the text marks the shortcut letter. The action is
// returned so that a caller can tag it as well.
QAction* AddItem(QMenu* menu, const char* name, const char* text) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(name);
    return action;
}

// A submenu is two objects: the menu itself and the action that shows it in the parent menu. Each
// gets a name of its own, so "SendToPop" names the menu and "SendToPopItem" its action.
QMenu* AddSubmenu(QMenu* menu, const char* name, const char* text) {
    QMenu* sub = menu->addMenu(QString::fromUtf8(text));
    sub->setObjectName(name);
    sub->menuAction()->setObjectName(QString(name) + "Item");
    return sub;
}

}  // namespace

// Builds the pop-ups and numbers the items that come in groups; nothing is connected yet. The ui
// must already be set up, because the last loops tag its actions and buttons, and this must run
// before ConnectMenuHandlers, which connects to the pop-ups made here.
void TForm1::CreatePopupMenus() {
    DocumentPopup = NewMenu(this, "DocumentPopup");
    AddItem(DocumentPopup, "NewDocumentPop", "&New Document...");
    AddItem(DocumentPopup, "SaveDocumentPop", "Save Document As...");
    AddItem(DocumentPopup, "ImportDocumentPop", "Import Document...");
    AddItem(DocumentPopup, "RenameDocumentPop", "Rename Document...");
    AddItem(DocumentPopup, "DeleteDocumentPop", "Delete Document...");
    AddItem(DocumentPopup, "MergeSelectedPop", "Merge Selected...");
    DocumentPopup->addSeparator();
    QMenu* sendTo = AddSubmenu(DocumentPopup, "SendToPop", "Send to");
    AddItem(sendTo, "MAPIEMailtoPop", "MAPI &E-mail to...");
    AddItem(sendTo, "EmailDocPop", "Internal E-Mail to...");
    AddItem(DocumentPopup, "SetReminderPop", "Set Reminder...");
    AddItem(DocumentPopup, "ClearReminderPop", "Clear Reminder");
    DocumentPopup->addSeparator();
    AddItem(DocumentPopup, "ImportWhoisPop", "Import Whois...");

    CategoryPopup = NewMenu(this, "CategoryPopup");
    AddItem(CategoryPopup, "NewBaseCategoryPop", "New Base Category...");
    AddItem(CategoryPopup, "NewSubCategoryPop", "New SubCategory...");
    CategoryPopup->addSeparator();
    AddItem(CategoryPopup, "NewDocumentCatPop", "New Document...");
    AddItem(CategoryPopup, "ImportDocumentCatPop", "Import Document...");
    // This submenu is left empty here; it can be found later by its object name.
    AddSubmenu(CategoryPopup, "UseNewTemplatePop", "Insert Template");
    CategoryPopup->addSeparator();
    AddItem(CategoryPopup, "DeleteCategoryPop", "Delete Category...");
    AddItem(CategoryPopup, "RenameCategoryPop", "Rename Category...");

    MemoPopup = NewMenu(this, "MemoPopup");
    AddItem(MemoPopup, "AddToURL", "Add To URL List");
    // Pairs of object name and caption. The order matters, since an item's place in the list
    // becomes its tag.
    const char* clipboardItems[][2] = {{"CutPop", "Cut"},
                                       {"CopyPop", "Copy"},
                                       {"PastePop", "Paste"},
                                       {"DeletePop", "Delete"},
                                       {"SelectAllPop", "Select All"}};
    int tag = 1;
    // Tags run from 1 for Cut to 5 for Select All. The main menu's five items below get the same
    // numbers, so a change of order here has to be made there too.
    for (const auto& item : clipboardItems) SetTag(AddItem(MemoPopup, item[0], item[1]), tag++);
    MemoPopup->addSeparator();
    AddItem(MemoPopup, "MakeTemplateFieldPop", "Make Template Field");
    MemoPopup->addSeparator();
    AddItem(MemoPopup, "SpellCheckPop", "Spell Check");
    AddItem(MemoPopup, "FindPop", "Find...");
    MemoPopup->addSeparator();
    AddItem(MemoPopup, "InsertHotlinktoFilePop", "Insert Hot Link to File...");
    // A numbering of its own: Insert Date has tag 1 just as Cut has, so a tag tells items apart
    // only within their group.
    SetTag(AddItem(MemoPopup, "InsertDatePop", "Insert Date"), 1);
    SetTag(AddItem(MemoPopup, "InsertTimePop", "Insert Time"), 2);
    SetTag(AddItem(MemoPopup, "InsertDateTimePop", "Insert Date/Time"), 3);

    NewCatPopup = NewMenu(this, "NewCatPopup");
    AddItem(NewCatPopup, "NewBaseCategoryDrop", "New Base Category...");
    AddItem(NewCatPopup, "NewSubCategoryDrop", "New SubCategory...");

    GutterPop = NewMenu(this, "GutterPop");
    AddItem(GutterPop, "ClearBookmarks1", "Clear Bookmarks");

    // The Tags of the main menu's shared items, which its description cannot carry.
    tag = 1;
    for (QAction* action : {ui->Cut1, ui->Copy1, ui->Paste1, ui->Delete1, ui->SelectAll1})
        SetTag(action, tag++);
    // Each group starts again at 1; these three match the tags of the date and time items in
    // MemoPopup.
    tag = 1;
    for (QAction* action : {ui->InsertDate1, ui->InsertTime1, ui->InsertDateTime1})
        SetTag(action, tag++);
    tag = 1;
    // Only three buttons exist for the clipboard group, and they take the tags 1 to 3 of Cut, Copy
    // and Paste.
    for (QToolButton* button : {ui->CutBtn, ui->CopyBtn, ui->PasteBtn}) SetTag(button, tag++);
}

// Meant to run once: the lambdas connected here are not recognised as duplicates, so a second call
// would run each of these handlers twice per event.
void TForm1::ConnectMenuHandlers() {
    // Every command item and tool button, from the command table.
    commands_.Connect(*this);

    using Handler = void (TForm1::*)();
    // Turns a member function into a slot without arguments. It captures the handler by value
    // because the slot runs long after this function has returned.
    auto guarded = [this](Handler handler) {
        return [this, handler] { platform::Guard([this, handler] { (this->*handler)(); }); };
    };
    // aboutToShow comes before the menu appears, so what the handler changes is already visible
    // when it opens.
    auto onOpen = [&](QMenu* menu, Handler handler) {
        connect(menu, &QMenu::aboutToShow, this, guarded(handler));
    };
    // Check items: the action has toggled its check already, and the handler toggles it.
    auto onCheckItem = [&](QAction* action, Handler handler) {
        // With an item that was checked, the click unchecks it, the next line checks it again, and
        // the handler then starts from the state before the click. setChecked does not emit
        // triggered, so this slot does not call itself.
        connect(action, &QAction::triggered, this, [this, action, handler] {
            action->setChecked(!action->isChecked());
            platform::Guard([this, handler] { (this->*handler)(); });
        });
    };

    onOpen(ui->File1, &TForm1::File1Click);
    onOpen(ui->SendTo1, &TForm1::SendMapiClick);
    onOpen(ui->Edit1, &TForm1::DocumentPopupPopup);
    onOpen(ui->Documents1, &TForm1::DocumentPopupPopup);
    onOpen(DocumentPopup, &TForm1::DocumentPopupPopup);
    onOpen(CategoryPopup, &TForm1::CategoryPopupPopup);
    // The same handler serves Edit1, Documents1, DocumentPopup and MemoPopup, so a change to it
    // affects all four menus.
    onOpen(MemoPopup, &TForm1::DocumentPopupPopup);
    onCheckItem(ui->ReminderAlarm1, &TForm1::ReminderAlarm1Click);
    onCheckItem(ui->ShowHints1, &TForm1::ShowHints1Click);
    onCheckItem(ui->AlwaysOnTop1, &TForm1::AlwaysOnTop1Click);
}
