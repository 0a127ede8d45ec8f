/*
 * Plays sounds from the compiled-in resources, keeping one effect per name so that it outlives the
 * asynchronous play().
 */
#include "platform/sounds.h"

#include <QSoundEffect>
#include <QUrl>

#include "platform/resources_init.h"

namespace platform {

QtSoundPlayer::QtSoundPlayer() {
    InitResources();
}
// Defined here, where QSoundEffect is a complete type, as unique_ptr's deleter requires.
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::Play(const std::string& name) {
    auto& effect = effects_[name];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl(QStringLiteral("qrc:/sounds/") + QString::fromStdString(name) +
                               QStringLiteral(".wav")));
    }
    effect->play();
}

}  // namespace platform
