/*
 * Answers the tool tip wake-up delay from pauseMs_ and passes every other hint to the proxied
 * style.
 */
#include "desktop/hint_pause_style.h"

namespace desktop {

int HintPauseStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return pauseMs_;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace desktop
