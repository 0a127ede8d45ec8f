// The columns of the document list: the name, the reminder, the last change, the creation,
// and a spare column that stays empty.
#pragma once

inline constexpr int kNameColumn = 0;
inline constexpr int kReminderColumn = 1;
inline constexpr int kModifiedColumn = 2;
inline constexpr int kCreatedColumn = 3;
inline constexpr int kListColumns = 5;
