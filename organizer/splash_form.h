// The splash window shown while the program starts: a borderless picture centred on the
// screen, held for a fixed time without letting events run.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <chrono>

#include "platform/clock.h"

class TSplashForm : public QWidget {
    Q_OBJECT

  public:
    explicit TSplashForm(QWidget* parent = nullptr);

    // Centres the window on its screen.
    void FormCreate();

    // How long the program holds the splash before it runs its event loop.
    static constexpr std::chrono::seconds kHold{4};
};

// The program's name on the splash, in two lines.
inline constexpr char kSplashName[] = "Corrim Vesk";
inline constexpr char kSplashSubtitle[] = "Organizer";

// The splash picture for an area of `size`: the program's icon and its name beside it.
QPixmap DrawSplashPicture(QSize size, const QFont& font);
// The bold font of the name, as large as lets both lines fit into `room` pixels of width.
QFont SplashNameFont(const QFont& font, int room);

// Waits until hold has passed on the clock, without processing events. Measured on the
// clock's steady count, so the time of day (midnight, a clock change) does not matter.
void HoldSplash(platform::Clock& clock, std::chrono::milliseconds hold);
