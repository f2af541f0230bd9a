#include "Vostrel/services/soundmanager.h"

#include "platform/settings.h"

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtMultimedia/QSoundEffect>

#include <QtCore/QList>

// Resources of a static library are registered by name, outside any namespace.
static void initSoundResources()
{
    Q_INIT_RESOURCE(sounds);
}

namespace Vostrel {

const QString SoundManager::enabledSettingKey = QStringLiteral("areSoundEffectsEnabled");

namespace {
void initResources()
{
    static const bool done = [] {
        initSoundResources();
        return true;
    }();
    (void)done;
}
} // namespace

SoundManager &SoundManager::shared()
{
    static SoundManager *manager = new SoundManager;
    return *manager;
}

SoundManager::SoundManager(QObject *parent) : QObject(parent)
{
    initResources();
}

SoundManager::~SoundManager() = default;

bool SoundManager::areSoundEffectsEnabled()
{
    const QJsonValue value = Platform::Settings::standard().value(enabledSettingKey);
    return value.isBool() ? value.toBool() : true;
}

QString SoundManager::nextVariation(const QString &name, int lowest, int highest)
{
    if (highest < lowest)
        std::swap(lowest, highest);
    QList<int> choices;
    const auto last = m_lastVariation.constFind(name);
    for (int n = lowest; n <= highest; ++n) {
        if (last == m_lastVariation.cend() || *last != n)
            choices.append(n);
    }
    if (choices.isEmpty())
        choices.append(lowest);
    const int chosen = choices.at(QRandomGenerator::global()->bounded(int(choices.size())));
    m_lastVariation.insert(name, chosen);
    return name + QStringLiteral("_0") + QString::number(chosen);
}

std::optional<QUrl> SoundManager::resourceUrl(const QString &resourceName, const QString &extension)
{
    initResources();
    const QString path = QStringLiteral(":/sounds/") + resourceName + u'.' + extension;
    if (!QFile::exists(path))
        return std::nullopt;
    return QUrl(QStringLiteral("qrc") + path);
}

void SoundManager::play(const QUrl &file, const QString &name, double volume)
{
    Q_EMIT played(name);
    if (m_player) {
        m_player(file, name, volume);
        return;
    }
    if (m_effect && m_effect->isPlaying())
        m_effect->stop();
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    m_effect->setSource(file);
    m_effect->setVolume(float(volume));
    m_effect->play();
}

std::optional<QString> SoundManager::playVariation(const QString &name, int lowest, int highest)
{
    if (!areSoundEffectsEnabled())
        return std::nullopt;
    const QString resource = nextVariation(name, lowest, highest);
    const std::optional<QUrl> url = resourceUrl(resource);
    if (!url)
        return std::nullopt;
    play(*url, resource + QStringLiteral(".wav"), effectsVolume);
    return resource;
}

} // namespace Vostrel
