// Import Whois and dialling of the main window: a whois server's answer about a name becomes
// a new document of the selected category (a dial-up connection is made first when one is
// set up), and a phone number written in a document is dialled through the modem.
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "netcomp/nk_ras.h"
#include "netcomp/nk_whois.h"
#include "organizer/main_settings.h"

class CategoryTreeState;
class DocumentsController;
class OrganizerNetwork;
class TDocNameForm;
namespace common {
class BusyCount;
class IniFile;
}  // namespace common

// The server asked when the settings name none.

class WhoisController : public QObject {
    Q_OBJECT

  public:
    // What the area works with.
    struct Window {
        // The selected category, which a query needs.
        const CategoryTreeState* categories = nullptr;
        // Stores the open document when it was changed, before the query; stores the answer
        // as a new document of the listed category, named with the first free name made of
        // the name looked up.
        DocumentsController* documentsArea = nullptr;
        // The name dialog, which asks for the name to look up.
        TDocNameForm* names = nullptr;
    };

    // busy is held while a query runs, so that timers and closes wait for its end.
    WhoisController(Window window, OrganizerNetwork& network, const common::IniFile& settings,
                    common::BusyCount* busy);

    // The [RAS] settings as read at start: a dial-up entry is only taken when dial-up
    // networking exists, so its absence is not reported at every start.
    void SetRasSettings(bool useRas, const std::string& service);
    netcomp::TnkRas& Ras() { return nkRas1; }

    // Import Whois: asks for a name, queries the server and stores the answer as a new
    // document, also when the query failed (then empty); the failure is raised afterwards,
    // unless the query was cancelled. The query ends at the latest after its overall
    // deadline, and Esc or a close ends it at once.
    void ImportWhoisClick();
    bool Running() const { return running_; }
    // Ends a running query at once (it then fails as cancelled); nothing when none runs.
    void Cancel();

    // A click on a phone hot spot with its text.
    void DialNumber(const std::string& spanText);

  signals:
    // A query is about to start: its answer becomes a new document, so the editor lets go of
    // the one it shows, which is stored already, and empties.
    void queryStarting();
    // While a query runs (true) the category tree and the editor's tool bar are locked.
    void locked(bool locked);
    // The query has ended and its answer was stored or failed to be: what is enabled follows
    // the new list.
    void queryEnded();
    // The progress of a query, its end, and the result of a dialling.
    void statusChanged(const std::string& text);

  private:
    Window window_;
    OrganizerNetwork& network_;
    const common::IniFile& settings_;
    common::BusyCount* busy_;
    netcomp::TnkRas nkRas1;
    netcomp::TnkWhoIs nkWhoIs1;
    bool running_ = false;
};
