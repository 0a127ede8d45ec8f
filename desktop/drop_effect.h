// What a drop does to the dragged data, chosen from the keys held and the effects the drag's
// source allows.
#pragma once

#include <Qt>

namespace desktop {

enum class TDropEffect { deNone = 0, deCopy = 1, deMove = 2, deLink = 3 };

// Refused (deNone) when the drag offers nothing acceptable. Ctrl and Shift together choose a
// link, Ctrl alone a copy, Shift alone a move; a choice the source does not allow is refused.
// With neither key a copy is taken before a move, then a link: a move lets the source delete
// what was dragged, which would be lost if the user then cancelled what the drop began.
TDropEffect ChooseDropEffect(bool acceptable, Qt::KeyboardModifiers keys, Qt::DropActions allowed);

Qt::DropAction DropActionOf(TDropEffect effect);

}  // namespace desktop
