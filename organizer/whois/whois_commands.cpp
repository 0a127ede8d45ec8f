/*
 * Builds one command row whose handler follows the caller's unique_ptr at each run, so that
 * pointer must outlive the row.
 */
#include "organizer/whois/whois_commands.h"

#include "organizer/whois/whois_controller.h"

std::vector<CommandRow> WhoisCommands(const std::unique_ptr<WhoisController>& whois) {
    const auto& w = whois;
    return {
        {"ImportWhois1", "ImportWhoisClick", "Import &Whois...", "Ctrl+W", EnableRule::kAlways,
         [&w] { w->ImportWhoisClick(); }},
    };
}
