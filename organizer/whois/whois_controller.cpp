#include "organizer/whois/whois_controller.h"

#include "common/busy_count.h"
#include "common/first_error.h"
#include "common/ini_file.h"
#include "common/scope_exit.h"
#include "netcomp/error_texts.h"
#include "organizer/category_tree_state.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/network/organizer_network.h"
#include "organizer/whois/dial_settings.h"
#include "organizer/whois/whois_reply.h"
#include "platform/string_table.h"
#include "platform/wait_cursor.h"

WhoisController::WhoisController(Window window, OrganizerNetwork& network,
                                 const common::IniFile& settings, common::BusyCount* busy)
    : window_(std::move(window)),
      network_(network),
      settings_(settings),
      busy_(busy),
      nkRas1(network.Wait(), network.Prompts()),
      // Esc ends the wait for the server; other keys and clicks wait for its end.
      nkWhoIs1(network.Winsock(), network.EscapableWait([this] { Cancel(); })) {
    nkWhoIs1.SetRAS(&nkRas1);
    nkWhoIs1.SetDefaultPort(43);
    nkWhoIs1.SetServer(kDefaultWhoisServer);
    auto show = [this](int id) {
        return [this, id](netcomp::TnkSocket&) { emit statusChanged(platform::LoadStr(id)); };
    };
    nkWhoIs1.OnOpen = show(1102);
    nkWhoIs1.OnSendingQuery = show(1103);
    nkWhoIs1.OnClosed = show(1101);
    nkWhoIs1.OnCancel = show(1100);
    nkWhoIs1.OnProgress = [this](netcomp::TnkSocket&, std::int32_t, std::int32_t transferred) {
        emit statusChanged(std::to_string(transferred) + platform::LoadStr(1104));
    };
    nkWhoIs1.OnError = [this](netcomp::TnkSocket&, std::string& msg) { emit statusChanged(msg); };
}

void WhoisController::SetRasSettings(bool useRas, const std::string& service) {
    nkRas1.SetForceService(useRas);
    if (nkRas1.LibraryLoaded()) nkRas1.SetService(service);
}

void WhoisController::ImportWhoisClick() {
    // A second look-up would share the running one's socket.
    if (running_ || !window_.categories->HasSelection()) return;
    window_.documentsArea->CheckToSaveUpdatedDocument();
    nkWhoIs1.SetWinsockLoaded(true);
    window_.names->SetText("");
    const std::optional<std::string> query = window_.names->Ask(platform::LoadQStr(55));
    if (!query || query->empty()) return;

    emit queryStarting();
    nkWhoIs1.SetQuery(*query);
    MainSettings options;
    ReadOptionSettings(settings_, options);
    nkWhoIs1.SetServer(options.WhoisServer);

    running_ = true;
    const common::ScopeExit ended([this] { running_ = false; });
    common::FirstError error;
    std::string text;
    bool canceled = false;
    {
        platform::WaitCursor cursor;
        emit locked(true);
        error.Run([&] {
            const common::BusyScope busy(busy_);
            try {
                nkWhoIs1.Execute();
            } catch (const netcomp::ECanceledError&) {
                // Asked for by the user (Esc, a close): the status says so, no box.
                canceled = true;
                return;
            }
            text = WhoisReplyText(nkWhoIs1.ReplyStream().Data());
        });
        // Stored even when the query failed: the name was asked for, and the document holds
        // what is known (nothing, then). The name is made free only now, under the lock with
        // the storing: another program may have taken it while the server was asked.
        error.Run([&] { window_.documentsArea->AddNewDocumentNamedFrom(*query, text); });
        if (nkWhoIs1.Truncated()) emit statusChanged(WhoisCutText());
        emit queryEnded();
        emit locked(false);
    }
    if (canceled) emit statusChanged(*netcomp::ErrorText(netcomp::kTextCanceled));
    error.Rethrow();
}

void WhoisController::Cancel() {
    if (running_) nkWhoIs1.Cancel();
}

void WhoisController::DialNumber(const std::string& spanText) {
    const std::optional<std::string> number = PhoneNumberOf(spanText);
    if (!number) return;
    const DialSettings settings = ReadDialSettings(settings_);
    netcomp::TDialer dialer(network_.Prompts(), settings.devices);
    dialer.ComPort = settings.port;
    dialer.Confirm = settings.confirm;
    dialer.DialCommand = settings.dialCommand;
    dialer.NumberToDial = *number;
    dialer.Language = netcomp::TLanguage::dlEnglish;
    std::string result = *number;
    dialer.Dial(result);
    emit statusChanged(result);
}
