#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

class QSoundEffect;

namespace Vostrel {

// The application's sound effects: numbered variations of a few named sounds ("tap_03.wav"),
// bundled as resources under ":/sounds". One effect plays at a time; a new one stops the one
// still playing. Main thread only.
class SoundManager : public QObject
{
    Q_OBJECT
public:
    static constexpr double effectsVolume = 0.25;
    static const QString enabledSettingKey; // "areSoundEffectsEnabled"

    static SoundManager &shared();
    explicit SoundManager(QObject *parent = nullptr);
    ~SoundManager() override;

    // The local setting; true when it is absent or not a Boolean.
    static bool areSoundEffectsEnabled();

    // A variation from `lowest` to `highest` at random, never the one played last for `name`
    // while others remain; recorded as the last one. "completion_03" for ("completion", 1, 5).
    QString nextVariation(const QString &name, int lowest, int highest);
    // The bundled file of a resource name ("tap_04"), none when the bundle has no such sound.
    static std::optional<QUrl> resourceUrl(const QString &resourceName, const QString &extension = QStringLiteral("wav"));

    // Plays the file at `volume`, stopping a sound that is still playing.
    void play(const QUrl &file, const QString &name, double volume);
    // The usual four steps: when effects are on, pick a variation, look it up and play it at
    // effectsVolume. A missing resource plays nothing. Returns the resource name played.
    std::optional<QString> playVariation(const QString &name, int lowest, int highest);

    // Replaces the audio output (tests record what would have sounded); none restores it.
    using Player = std::function<void(const QUrl &file, const QString &name, double volume)>;
    void setPlayer(Player player) { m_player = std::move(player); }

Q_SIGNALS:
    void played(const QString &name);

private:
    QHash<QString, int> m_lastVariation;
    QPointer<QSoundEffect> m_effect;
    Player m_player;
};

} // namespace Vostrel
