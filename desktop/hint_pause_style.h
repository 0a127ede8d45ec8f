// The application's style with its own delay before a tool tip shows: Qt asks the style for
// that delay, so this is the place to set the hint pause.
#pragma once

#include <QProxyStyle>

namespace desktop {

class HintPauseStyle : public QProxyStyle {
    Q_OBJECT

  public:
    explicit HintPauseStyle(int pauseMs) : pauseMs_(pauseMs) {}

    void SetPause(int pauseMs) { pauseMs_ = pauseMs; }
    int Pause() const { return pauseMs_; }

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

  private:
    int pauseMs_;
};

}  // namespace desktop
