#include "organizer/links/links_controller.h"

#include <QAction>
#include <QMenu>
#include <QTextBlock>
#include <algorithm>
#include <iterator>

#include "common/text_decoding.h"
#include "desktop/url_highlighter.h"
#include "desktop/url_scanner.h"
#include "organizer/links/link_target.h"
#include "platform/application.h"
#include "platform/sounds.h"
#include "platform/wait_cursor.h"

namespace {

// Contexts of the links that the editor's pop-up can add: "HTTP://" and "WWW." links go to
// the URL list, "MAILTO:" and "@" links to the e-mail list.
constexpr int kWebLinkContexts[] = {desktop::kFirstLinkContext, desktop::kFirstLinkContext + 1};
constexpr int kLastAddableContext = desktop::kFirstLinkContext + 3;

struct LinkSpot {
    desktop::TextSpan span;
    int context = 0;
};

// The hot spot holding the character at positionInBlock: the highlighter's when it has marked
// the paragraph, else the links found in its text.
std::optional<LinkSpot> SpotAt(const QTextBlock& block, int positionInBlock) {
    if (desktop::HotSpotsOf(block) != nullptr) {
        if (auto spot = desktop::HotSpotAt(block, positionInBlock)) {
            return LinkSpot{spot->span, spot->context};
        }
        return std::nullopt;
    }
    for (const desktop::FoundLink& link : desktop::ScanLinks(block.text())) {
        if (positionInBlock >= link.span.start &&
            positionInBlock < link.span.start + link.span.length) {
            return LinkSpot{link.span, link.context};
        }
    }
    return std::nullopt;
}

// A display name shows whole in a menu: "&" marks no shortcut key there.
QString MenuCaption(const std::string& name) {
    return common::TextFromBytes(name).replace('&', "&&");
}

}  // namespace

LinksController::LinksController(Window window, common::LinkRepository& links,
                                 platform::SoundPlayer* sounds, QMenu& urlListMenu,
                                 QAction& addToURL)
    : window_(std::move(window)),
      links_(links),
      sounds_(sounds),
      urlListMenu_(urlListMenu),
      addToURL_(addToURL) {
    urlListMenu_.setToolTipsVisible(true);
    QObject::connect(&urlListMenu_, &QMenu::aboutToShow, &urlListMenu_, [this] {
        if (menuStale_) platform::Guard([this] { MakeMenuItems(); });
    });
    // Nothing to add until a right-click has found a link.
    addToURL_.setEnabled(false);
}

std::string LinksController::URLListFileText() const {
    std::string text;
    for (const Entry& entry : entries_) text += entry.link + "|" + entry.name + "\r\n";
    return text;
}

void LinksController::AddLinkToDb(const std::string& link, const std::string& description,
                                  const std::array<std::string, 3>& more) {
    links_.Store(link, {description, more});
    if (sounds_ != nullptr && window_.useSounds()) sounds_->Play("ADDED");
    FillURLList(1);
    AddURLsToMenu();
}

void LinksController::FillURLList(int kind) {
    platform::WaitCursor wait;
    entries_.clear();
    if (kind != 1) return;
    // In the database's key order, which is the list's sorted order.
    for (common::StoredLink& link : ReadAll()) {
        if (common::IsEmailLinkKey(link.key)) continue;
        entries_.push_back({std::move(link.key), std::move(link.record.name)});
    }
}

std::vector<common::StoredLink> LinksController::ReadAll() {
    return links_.ReadAll();
}

void LinksController::DeleteLink(const std::string& key) {
    links_.Delete(key);
}

void LinksController::AddURLsToMenu() {
    // The items are made when the menu is next opened, not now: a long list would otherwise
    // hold up every start for a menu that may never be opened.
    menuStale_ = true;
    if (urlListMenu_.isVisible()) MakeMenuItems();
}

void LinksController::MakeMenuItems() {
    menuStale_ = false;
    // ClearSubMenu: every item goes.
    const QList<QAction*> old = urlListMenu_.actions();
    for (QAction* item : old) {
        urlListMenu_.removeAction(item);
        delete item;
    }
    for (const Entry& entry : entries_) {
        QAction* item = urlListMenu_.addAction(MenuCaption(entry.name));
        // The item's hint is the link, which URLMenuClick launches.
        item->setToolTip(common::TextFromBytes(entry.link));
        item->setStatusTip(item->toolTip());
        QObject::connect(item, &QAction::triggered, &urlListMenu_, [this, link = entry.link] {
            platform::Guard([this, &link] { LaunchURL(link); });
        });
    }
}

void LinksController::LaunchURL(const std::string& text) {
    window_.open(LinkTarget(text));
}

void LinksController::MemoPadMouseDown(const QTextBlock& block, int positionInBlock) {
    const std::optional<LinkSpot> spot =
        block.isValid() ? SpotAt(block, positionInBlock) : std::nullopt;
    if (!spot) {
        addToURL_.setEnabled(false);
        return;
    }
    const bool web = std::find(std::begin(kWebLinkContexts), std::end(kWebLinkContexts),
                               spot->context) != std::end(kWebLinkContexts);
    const bool email =
        !web && spot->context >= desktop::kFirstLinkContext && spot->context <= kLastAddableContext;
    if (web) {
        addToURL_.setText("Add to URL List");
        addToEmailList_ = false;
    } else if (email) {
        addToURL_.setText("Add to E-Mail List");
        addToEmailList_ = true;
    }
    addToURL_.setEnabled(web || email);
    // The item's hint holds the link.
    addToURL_.setStatusTip(block.text().mid(spot->span.start, spot->span.length));
}

void LinksController::AddToURLClick() {
    const std::string link = addToURL_.statusTip().toStdString();
    if (link.empty()) return;
    const bool email = addToEmailList_;
    const std::optional<std::string> name =
        email ? window_.prompt("E-Mail: " + link, "Enter User Friendly name: ")
              : window_.prompt("Site: " + link, "Site Description: ");
    if (!name) return;
    AddLinkToDb(link, *name);
}
