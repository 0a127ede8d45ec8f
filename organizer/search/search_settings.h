// The Power Search window's criteria as kept in the [Search] section of CV.INI: one table of
// keys and defaults, read in one read of the file and written in one replace.
#pragma once

#include <string>
#include <vector>

#include "common/ini_file.h"
#include "common/settings_table.h"

// "*ALL*": the category entry that searches every category.
inline constexpr const char* kAllSearchCategories = "*ALL*";

struct SearchSettings {
    int selectMode = 0;  // 0..3: which of the four "search in" choices is ticked
    std::string searchText;
    std::string category = kAllSearchCategories;  // stored bytes
    bool caseSensitive = false;
    bool includeSubs = false;
};

const std::vector<common::SettingRow<SearchSettings>>& SearchSettingRows();

// A stored mode outside the four choices reads as the first.
SearchSettings ReadSearchSettings(const common::IniFile& ini);
void WriteSearchSettings(common::IniFile& ini, const SearchSettings& settings);
