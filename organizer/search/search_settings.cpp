/*
 * Moves the search criteria between SearchSettings and the INI file through one table of section,
 * key and member, so reading and writing cannot disagree on a key.
 */
#include "organizer/search/search_settings.h"

const std::vector<common::SettingRow<SearchSettings>>& SearchSettingRows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<common::SettingRow<SearchSettings>> rows = {
        {"Search", "SelectMode", &SearchSettings::selectMode},
        {"Search", "SearchText", &SearchSettings::searchText},
        {"Search", "Category", &SearchSettings::category},
        {"Search", "CaseSensitive", &SearchSettings::caseSensitive},
        {"Search", "IncludeSubs", &SearchSettings::includeSubs},
    };
    return rows;
}

SearchSettings ReadSearchSettings(const common::IniFile& ini) {
    SearchSettings settings;
    common::ReadSettingRows(SearchSettingRows(), ini.ReadAll().values, settings);
    // A stored 3 is kept, while 4 or -1 becomes 0.
    if (settings.selectMode < 0 || settings.selectMode > 3) settings.selectMode = 0;
    return settings;
}

void WriteSearchSettings(common::IniFile& ini, const SearchSettings& settings) {
    // One replace of the file for the whole section.
    common::IniWriteBatch batch(ini);
    common::WriteSettingRows(SearchSettingRows(), batch, settings);
    batch.Commit();
}
