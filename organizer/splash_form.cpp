#include "organizer/splash_form.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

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
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, Qt::black);
    panel->setPalette(p);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(3, 3, 3, 3);
    auto* picture = new QLabel(panel);
    picture->setObjectName("Image1");
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(platform::SplashPicture());
    panelLayout->addWidget(picture);
    layout->addWidget(panel);
    FormCreate();
}

void TSplashForm::FormCreate() {
    QScreen* screen = this->screen();
    if (screen == nullptr) return;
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
        clock.Sleep(std::min(hold - passed, milliseconds(100)));
    }
}
