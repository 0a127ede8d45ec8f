/*
 * Builds the splash window around a picture painted at run time, and supplies the timed wait that
 * keeps it up. The constructor fixes the window's size, lays out a label inside a sunken panel,
 * and only then draws the picture, because the drawing depends on the label's size. The picture in
 * turn sets its font by trial, shrinking it until both lines of the name fit beside the icon.
 */
#include "organizer/splash_form.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/bitmaps.h"

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("SplashForm");
    setFixedSize(254, 127);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(3);
    // Without this the panel would not paint its own background, and the black set in the palette
    // below would not show.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, Qt::black);
    panel->setPalette(p);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(3, 3, 3, 3);
    auto* picture = new QLabel(panel);
    picture->setObjectName("Image1");
    picture->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(picture);
    layout->addWidget(panel);
    // Drawn for the room the panel leaves it, so that none of it is cut off.
    layout->activate();
    picture->setPixmap(DrawSplashPicture(picture->contentsRect().size(), font()));
    FormCreate();
}

QFont SplashNameFont(const QFont& font, int room) {
    QFont name = font;
    name.setBold(true);
    // From a large size down, the first at which both lines fit.
    for (int pixels = 2 * QFontInfo(font).pixelSize(); pixels > 6; --pixels) {
        // For a font of 13 pixels the sizes tried run from 26 down to 7. When none fits, the loop
        // ends with 7 still set, even if a line is wider than room.
        name.setPixelSize(pixels);
        const QFontMetrics metrics(name);
        if (metrics.horizontalAdvance(QString::fromLatin1(kSplashName)) <= room &&
            metrics.horizontalAdvance(QString::fromLatin1(kSplashSubtitle)) <= room) {
            break;
        }
    }
    return name;
}

QPixmap DrawSplashPicture(QSize size, const QFont& font) {
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(20, 40, 80));
    sky.setColorAt(1, QColor(30, 90, 150));
    painter.fillRect(picture.rect(), sky);
    // For an area of 242 by 115 the margin is 14 and the icon side is min(87, 80) = 80, so the
    // icon stands at (14, 17) and its right() is 93. The text then starts at 107 and is 242 - 93 -
    // 28 = 121 wide, which leaves the same margin of 14 on the right.
    const int margin = size.height() / 8;
    const int iconSide = std::min(size.height() - 2 * margin, size.width() / 3);
    const QRect icon(margin, (size.height() - iconSide) / 2, iconSide, iconSide);
    painter.drawPixmap(icon, platform::ApplicationIcon().pixmap(iconSide, iconSide));
    const QRect text(icon.right() + margin, margin, size.width() - icon.right() - 2 * margin,
                     size.height() - 2 * margin);
    const QFont name = SplashNameFont(font, text.width());
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        QString::fromLatin1(kSplashName) + u'\n' + QString::fromLatin1(kSplashSubtitle));
    return picture;
}

void TSplashForm::FormCreate() {
    QScreen* screen = this->screen();
    if (screen == nullptr) return;
    // The screen's own origin counts: on a screen 1920 wide that starts at x = 1920, the window
    // goes to 1920 + (1920 - 254) / 2 = 2753.
    QRect area = screen->geometry();
    // Integer division truncates toward zero, also for a window larger than the screen.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void HoldSplash(platform::Clock& clock, std::chrono::milliseconds hold) {
    using namespace std::chrono;
    const milliseconds start = clock.Elapsed();
    while (true) {
        milliseconds passed = clock.Elapsed() - start;
        if (passed >= hold) return;
        // A hold of 250 ms is slept as about 100, 100 and 50. The time passed is measured afresh
        // each round, so a sleep that runs long shortens the rest instead of adding to it.
        clock.Sleep(std::min(hold - passed, milliseconds(100)));
    }
}
