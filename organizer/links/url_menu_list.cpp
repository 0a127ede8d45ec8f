#include "organizer/links/url_menu_list.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>
#include <algorithm>
#include <array>

#include "common/text_decoding.h"

namespace {

// An item of menu as the menu itself describes its plain items (no icon, no check mark, no
// shortcut): the style draws and measures the rows from this.
QStyleOptionMenuItem ItemOption(const QMenu& menu, const QString& caption) {
    QStyleOptionMenuItem option;
    option.initFrom(&menu);
    option.palette = menu.palette();
    option.state = QStyle::State_Enabled;
    if (menu.window()->isActiveWindow()) option.state |= QStyle::State_Active;
    option.font = menu.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.menuHasCheckableItems = false;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    // A display name shows whole: "&" marks no shortcut key here.
    option.text = QString(caption).replace('&', "&&");
    option.reservedShortcutWidth = 0;
    option.maxIconWidth = 0;
    option.menuRect = menu.rect();
    return option;
}

// The size of an item whose caption is textWidth pixels wide.
QSize ItemSize(const QMenu& menu, int textWidth) {
    const QStyleOptionMenuItem option = ItemOption(menu, QString());
    return menu.style()->sizeFromContents(QStyle::CT_MenuItem, &option,
                                          QSize(textWidth, option.fontMetrics.height()), &menu);
}

}  // namespace

class UrlMenuList::Model : public QAbstractListModel {
  public:
    explicit Model(const std::vector<UrlListEntry>& entries) : entries_(entries) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(entries_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // A row the view still counts while the entries are being read again is empty.
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const UrlListEntry& entry = entries_[static_cast<std::size_t>(index.row())];
        switch (role) {
            case Qt::DisplayRole:
                return common::TextFromBytes(entry.name);
            case Qt::ToolTipRole:
            case Qt::StatusTipRole:
                // The item's hint is its link.
                return common::TextFromBytes(entry.link);
            default:
                return {};
        }
    }
    void Reset() {
        beginResetModel();
        endResetModel();
    }

  private:
    const std::vector<UrlListEntry>& entries_;
};

class UrlMenuList::Delegate : public QAbstractItemDelegate {
  public:
    Delegate(const QMenu& menu, const QAbstractItemView& view, QObject* parent)
        : QAbstractItemDelegate(parent), menu_(menu), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionMenuItem item = ItemOption(menu_, index.data().toString());
        item.rect = option.rect;
        // The highlighted item is the current row.
        if (index == view_.currentIndex()) item.state |= QStyle::State_Selected;
        menu_.style()->drawControl(QStyle::CE_MenuItem, &item, painter, &menu_);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Every row is as high as an item; the width is the list's.
        return QSize(view_.viewport()->width(), ItemSize(menu_, 0).height());
    }

  private:
    const QMenu& menu_;
    const QAbstractItemView& view_;
};

class UrlMenuList::View : public QListView {
  public:
    explicit View(UrlMenuList& owner) : owner_(owner) {
        setObjectName(UrlMenuList::kListName);
        setFrameShape(QFrame::NoFrame);
        // Rows of one height let the view place any row without measuring the others.
        setUniformItemSizes(true);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Only the keys scroll to the highlight; the mouse highlights what it points at.
        setAutoScroll(false);
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
        // The menu's own background shows behind the rows.
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        setFocusPolicy(Qt::StrongFocus);
    }

    QSize sizeHint() const override { return owner_.ListSize(); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Highlights row (none when -1) and brings it into view.
    void Highlight(int row) {
        const QModelIndex index = model()->index(row, 0);
        setCurrentIndex(index);
        if (index.isValid()) scrollTo(index);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int rows = model()->rowCount();
        const int row = currentIndex().isValid() ? currentIndex().row() : -1;
        switch (event->key()) {
            case Qt::Key_Down:
                if (rows > 0) Highlight(row + 1 < rows ? row + 1 : 0);
                break;
            case Qt::Key_Up:
                if (rows > 0) Highlight(row > 0 ? row - 1 : rows - 1);
                break;
            case Qt::Key_Home:
                if (rows > 0) Highlight(0);
                break;
            case Qt::Key_End:
                if (rows > 0) Highlight(rows - 1);
                break;
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // A page from the highlight, or from the top row in view when there is none
                // (the list view would start from the first row).
                if (rows > 0 && row < 0) setCurrentIndex(indexAt(QPoint(0, 0)));
                QListView::keyPressEvent(event);
                return;
            case Qt::Key_Space:
                if (!style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, this)) {
                    event->ignore();
                    return;
                }
                [[fallthrough]];
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (row >= 0) owner_.Choose(row);
                break;
            default:
                // Esc, Left and the rest are the menu's.
                event->ignore();
                return;
        }
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid() && at != currentIndex()) setCurrentIndex(at);
        // Tips and the rest of hovering; nothing is dragged or selected here.
        if (event->buttons() == Qt::NoButton) QListView::mouseMoveEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = true;
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid()) setCurrentIndex(at);
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // As in a menu: a press that began elsewhere chooses nothing.
        if (!pressed_) return;
        pressed_ = false;
        const QModelIndex at = indexAt(event->position().toPoint());
        event->accept();
        if (at.isValid()) owner_.Choose(at.row());
    }
    void leaveEvent(QEvent* event) override {
        // As in a menu: nothing is highlighted once the mouse has left.
        setCurrentIndex(QModelIndex());
        QListView::leaveEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        pressed_ = false;
        QListView::hideEvent(event);
    }

  private:
    UrlMenuList& owner_;
    bool pressed_ = false;
};

UrlMenuList::UrlMenuList(QMenu& menu, const std::vector<UrlListEntry>& entries)
    : menu_(menu), entries_(entries), model_(std::make_unique<Model>(entries)) {
    auto* view = new View(*this);
    view_ = view;
    view->setModel(model_.get());
    view->setItemDelegate(new Delegate(menu_, *view, view));
    action_ = new QWidgetAction(&menu_);
    action_->setObjectName("UrlListItems");
    action_->setDefaultWidget(view);
    // A menu without links is empty, as one without items.
    action_->setVisible(!entries_.empty());
    menu_.addAction(action_);
    QObject::connect(&menu_, &QMenu::aboutToShow, view, [this] {
        // Each opening starts at the top with nothing highlighted, and the keys go to the
        // list.
        view_->Highlight(-1);
        view_->scrollToTop();
        view_->setFocus(Qt::PopupFocusReason);
    });
    // The menu selects its item when it is opened from the keyboard: the first row then is
    // highlighted, as the first item of a menu is.
    QObject::connect(action_, &QAction::hovered, view, [this] {
        if (!view_->currentIndex().isValid()) view_->Highlight(0);
        view_->setFocus(Qt::PopupFocusReason);
    });
}

UrlMenuList::~UrlMenuList() {
    // The item leaves the menu and takes the view, which reads the model and this object,
    // with it.
    delete action_;
}

void UrlMenuList::Reset() {
    model_->Reset();
    widestCaption_ = -1;
    action_->setVisible(!entries_.empty());
    // The menu measures its item again.
    action_->setData(++generation_);
    if (view_) view_->updateGeometry();
}

int UrlMenuList::WidestCaption() const {
    const QFont font = menu_.font();
    if (widestCaption_ >= 0 && widestFont_ == font.key()) return widestCaption_;
    const QFontMetrics metrics(font);
    // Captions of plain ASCII are measured by their letters' advances (far cheaper than
    // laying out each caption), the others as a whole.
    std::array<int, 128> advance{};
    for (std::size_t c = 0; c < advance.size(); ++c) {
        advance[c] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
    }
    int widest = 0;
    for (const UrlListEntry& entry : entries_) {
        int width = 0;
        for (const char byte : entry.name) {
            const auto code = static_cast<unsigned char>(byte);
            if (code >= advance.size()) {
                width = metrics.horizontalAdvance(common::TextFromBytes(entry.name));
                break;
            }
            width += advance[code];
        }
        widest = std::max(widest, width);
    }
    widestCaption_ = widest;
    widestFont_ = font.key();
    return widest;
}

QSize UrlMenuList::ListSize() const {
    const QStyle& style = *menu_.style();
    const QSize item = ItemSize(menu_, WidestCaption());
    const QMargins margins = menu_.contentsMargins();
    const int frame = style.pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu_);
    const int around = 2 * (frame + style.pixelMetric(QStyle::PM_MenuVMargin, nullptr, &menu_)) +
                       margins.top() + margins.bottom();
    const int beside = 2 * (frame + style.pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu_)) +
                       margins.left() + margins.right();
    const QScreen* screen =
        menu_.screen() != nullptr ? menu_.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const int rowHeight = std::max(1, item.height());
    const int fitting = std::max(1, (available.height() - around) / rowHeight);
    const int rows = static_cast<int>(std::min<std::size_t>(entries_.size(), fitting));
    int width = item.width();
    if (entries_.size() > static_cast<std::size_t>(fitting) && view_) {
        width += view_->verticalScrollBar()->sizeHint().width();
    }
    return QSize(std::min(width, available.width() - beside), rows * rowHeight);
}

void UrlMenuList::Choose(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) return;
    const UrlListEntry entry = entries_[static_cast<std::size_t>(row)];
    // Every open menu closes first, as after choosing a menu item.
    QWidget* last = nullptr;
    while (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        if (open == last) break;
        last = open;
        open->hide();
    }
    emit chosen(entry);
}
