#include "platform/title_width.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

namespace platform {
namespace {

// Title bars are drawn in a bold font about a third larger than the windows' text (12 point
// beside 9), with the window's icon on the left and up to four buttons on the right.
constexpr int kTitleFontPercent = 134;
constexpr int kTitleBarButtons = 6;
// Marks the message box that holds the spacer already.
constexpr char kTitleSpacer[] = "titleSpacer";

bool HasTitleBar(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
           !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

}  // namespace

int TitleBarWidth(const QString& title, const QFont& font) {
    QFont titleFont = font;
    titleFont.setBold(true);
    if (font.pointSizeF() > 0) {
        titleFont.setPointSizeF(font.pointSizeF() * kTitleFontPercent / 100);
    } else {
        titleFont.setPixelSize(font.pixelSize() * kTitleFontPercent / 100);
    }
    const QFontMetrics metrics(titleFont);
    return metrics.horizontalAdvance(title) + kTitleBarButtons * metrics.height();
}

void KeepTitleWhole(QWidget& window) {
    if (!HasTitleBar(window) || window.windowTitle().isEmpty()) return;
    const int needed = TitleBarWidth(window.windowTitle(), window.font());
    if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        // A box sets its own fixed size from its layout when shown: the layout is made to
        // ask for the title's width.
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        if (grid == nullptr) return;
        QSpacerItem* spacer = nullptr;
        for (int i = 0; i < grid->count(); ++i) {
            QSpacerItem* item = grid->itemAt(i)->spacerItem();
            if (item != nullptr && box->property(kTitleSpacer).value<void*>() == item) {
                spacer = item;
            }
        }
        if (spacer == nullptr) {
            spacer = new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
            box->setProperty(kTitleSpacer, QVariant::fromValue<void*>(spacer));
        } else {
            spacer->changeSize(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            grid->invalidate();
        }
        return;
    }
    if (window.maximumWidth() < needed) window.setMaximumWidth(needed);
    if (window.minimumWidth() < needed) window.setMinimumWidth(needed);
    if (window.width() < needed) window.resize(needed, window.height());
}

}  // namespace platform
