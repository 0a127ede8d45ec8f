#include "platform/mnemonics.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <map>
#include <vector>

namespace platform {
namespace {

// The position of the letter after a single "&", or -1.
int MnemonicAt(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

QString WithoutMnemonic(QString text) {
    const int at = MnemonicAt(text);
    if (at > 0) text.remove(at - 1, 1);
    return text;
}

// A control drawn inside another one (a calendar's month arrows, a spin box's steps) is
// reached through the control it belongs to.
bool PartOfAnotherControl(const QWidget& widget) {
    for (const QWidget* up = widget.parentWidget(); up != nullptr && !up->isWindow();
         up = up->parentWidget()) {
        if (qobject_cast<const QCalendarWidget*>(up) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(up) != nullptr) {
            return true;
        }
    }
    return false;
}

// The page of a tab widget that holds `widget`, or null when it is on the screen with every
// page.
const QWidget* PageOf(const QWidget& widget) {
    for (const QWidget* up = &widget; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        const QWidget* parent = up->parentWidget();
        if (parent != nullptr && qobject_cast<const QStackedWidget*>(parent) != nullptr &&
            qobject_cast<const QTabWidget*>(parent->parentWidget()) != nullptr) {
            return up;
        }
    }
    return nullptr;
}

struct Control {
    QWidget* widget;
    const QWidget* page;
    QString text;
};

void SetText(QWidget& widget, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
        group->setTitle(text);
    }
}

}  // namespace

QString WithFreeMnemonic(const QString& text, QString& taken) {
    const int own = MnemonicAt(text);
    if (own > 0 && text[own].isLetterOrNumber() && !taken.contains(text[own].toLower())) {
        taken += text[own].toLower();
        return text;
    }
    const QString plain = WithoutMnemonic(text);
    auto freeAt = [&](bool wordStartsOnly) {
        for (int i = 0; i < plain.size(); ++i) {
            const QChar c = plain[i];
            if (!c.isLetterOrNumber() || c == u'&' || taken.contains(c.toLower())) continue;
            if (wordStartsOnly && i > 0 && plain[i - 1].isLetterOrNumber()) continue;
            return i;
        }
        return -1;
    };
    int at = freeAt(true);
    if (at < 0) at = freeAt(false);
    if (at < 0) return text;
    taken += plain[at].toLower();
    QString marked = plain;
    marked.insert(at, u'&');
    return marked;
}

void AssignMnemonics(QWidget& dialog) {
    std::vector<Control> controls;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr && !label->text().isEmpty() &&
            !Qt::mightBeRichText(label->text())) {
            controls.push_back({label, PageOf(*label), label->text()});
        }
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || PartOfAnotherControl(*button)) continue;
        controls.push_back({button, PageOf(*button), button->text()});
    }
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (group->isCheckable() && !group->title().isEmpty()) {
            controls.push_back({group, PageOf(*group), group->title()});
        }
    }
    // The letters taken on every page, then those of each page. Labels and controls that have
    // their letter keep it where it is free; the others take the first free letter.
    std::map<const QWidget*, QString> taken;
    auto takenFor = [&](const QWidget* page) {
        QString letters = taken[nullptr];
        if (page != nullptr) letters += taken[page];
        return letters;
    };
    auto note = [&](const QWidget* page, const QString& before, const QString& after) {
        QString& mine = taken[page];
        for (const QChar c : after) {
            if (!before.contains(c)) mine += c;
        }
    };
    // Every page sees the letters of the controls around the pages; those go first.
    for (int pass = 0; pass < 2; ++pass) {
        for (bool keepOwn : {true, false}) {
            for (Control& control : controls) {
                if ((control.page == nullptr) != (pass == 0)) continue;
                const bool hasOwn = MnemonicAt(control.text) > 0;
                if (hasOwn != keepOwn) continue;
                QString letters = takenFor(control.page);
                const QString before = letters;
                QString text = WithFreeMnemonic(control.text, letters);
                note(control.page, before, letters);
                if (text != control.text) SetText(*control.widget, text);
                control.text = text;
            }
        }
    }
}

}  // namespace platform
