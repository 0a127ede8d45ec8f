/*
 * Settles a drop's effect in order: unacceptable data is refused, held keys decide next, and
 * without them the first allowed action wins; a second function maps the effect to Qt's action.
 */
#include "desktop/drop_effect.h"

namespace desktop {

TDropEffect ChooseDropEffect(bool acceptable, Qt::KeyboardModifiers keys, Qt::DropActions allowed) {
    if (!acceptable) return TDropEffect::deNone;
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    if (ctrl || shift) {
        const Qt::DropAction chosen =
            ctrl && shift ? Qt::LinkAction : (ctrl ? Qt::CopyAction : Qt::MoveAction);
        // There is no fallback: Ctrl over a move-only source gives deNone, while the same drag
        // without keys moves.
        if (!allowed.testFlag(chosen)) return TDropEffect::deNone;
        return chosen == Qt::LinkAction   ? TDropEffect::deLink
               : chosen == Qt::CopyAction ? TDropEffect::deCopy
                                          : TDropEffect::deMove;
    }
    if (allowed.testFlag(Qt::CopyAction)) return TDropEffect::deCopy;
    if (allowed.testFlag(Qt::MoveAction)) return TDropEffect::deMove;
    if (allowed.testFlag(Qt::LinkAction)) return TDropEffect::deLink;
    return TDropEffect::deNone;
}

Qt::DropAction DropActionOf(TDropEffect effect) {
    switch (effect) {
        case TDropEffect::deCopy:
            return Qt::CopyAction;
        case TDropEffect::deMove:
            return Qt::MoveAction;
        case TDropEffect::deLink:
            return Qt::LinkAction;
        case TDropEffect::deNone:
            // Shares the return below with values outside the enumeration, so every path returns.
            break;
    }
    return Qt::IgnoreAction;
}

}  // namespace desktop
