#include "organizer/links/links_controller.h"

#include <QAction>
#include <QMenu>
#include <QTextBlock>
#include <algorithm>
#include <iterator>

#include "desktop/url_highlighter.h"
#include "desktop/url_scanner.h"
#include "organizer/links/link_target.h"
#include "organizer/main_settings.h"
#include "platform/application.h"
#include "platform/shell_open.h"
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

}  // namespace

LinksController::LinksController(common::LinkRepository& links, const MainSettings& settings,
                                 platform::SoundPlayer* sounds, QWidget& menuOwner,
                                 QAction& addToURL)
    : links_(links), settings_(settings), sounds_(sounds), addToURL_(addToURL) {
    urlListMenu_ = new QMenu("URL List", &menuOwner);
    urlListMenu_->setObjectName("UrlListPop");
    urlListMenu_->menuAction()->setObjectName("UrlListPopItem");
    // URLMenuClick: the chosen item's link is launched.
    menuItems_ = std::make_unique<UrlMenuList>(*urlListMenu_, entries_);
    QObject::connect(
        menuItems_.get(), &UrlMenuList::chosen, menuItems_.get(),
        [this](const Entry& entry) { platform::Guard([this, &entry] { LaunchURL(entry.link); }); });
    // Nothing to add until a right-click has found a link.
    addToURL_.setEnabled(false);
}

LinksController::~LinksController() = default;

std::string LinksController::URLListFileText() const {
    std::string text;
    for (const Entry& entry : entries_) text += entry.link + "|" + entry.name + "\r\n";
    return text;
}

void LinksController::AddLinkToDb(const std::string& link, const std::string& description,
                                  const std::array<std::string, 3>& more) {
    links_.Store(link, {description, more});
    if (sounds_ != nullptr && settings_.UseSounds) sounds_->Play("ADDED");
    FillURLList(1);
    AddURLsToMenu();
}

void LinksController::Clear() {
    entries_.clear();
    // The menu reads the list: it must never count rows that are gone, also when reading the
    // list again fails.
    menuItems_->Reset();
}

void LinksController::FillURLList(int kind) {
    platform::WaitCursor wait;
    Clear();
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
    // The menu draws only the rows in view, so the list of any length is taken at once.
    menuItems_->Reset();
}

void LinksController::LaunchURL(const std::string& text) {
    platform::OpenWithDesktop(LinkTarget(text));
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
    platform::Messages& boxes = platform::Application::Instance()->messages();
    const std::optional<std::string> name =
        email ? boxes.Prompt("E-Mail: " + link, "Enter User Friendly name: ", "")
              : boxes.Prompt("Site: " + link, "Site Description: ", "");
    if (!name) return;
    AddLinkToDb(link, *name);
}
