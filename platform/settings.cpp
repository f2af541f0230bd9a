#include "platform/settings.h"

#include "platform/date.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcPlatform, "vostrel.platform")
}

namespace Platform {

namespace {

QString defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/vostrel/settings.json");
}

std::unique_ptr<Settings> &standardInstance()
{
    static std::unique_ptr<Settings> instance;
    return instance;
}

} // namespace

Settings::Settings(const QString &filePath, QObject *parent) : QObject(parent), m_filePath(filePath)
{
    load();
}

Settings &Settings::standard()
{
    auto &instance = standardInstance();
    if (!instance)
        instance = std::make_unique<Settings>(defaultFilePath());
    return *instance;
}

void Settings::setStandardFilePath(const QString &filePath)
{
    const QString target = filePath.isEmpty() ? defaultFilePath() : filePath;
    auto &instance = standardInstance();
    if (!instance) {
        instance = std::make_unique<Settings>(target);
        return;
    }
    // The same object moves, so connections to it stay valid.
    instance->m_filePath = target;
    instance->m_writable = true;
    instance->load();
}

QJsonValue Settings::value(const QString &key) const
{
    return m_values.contains(key) ? m_values.value(key) : QJsonValue(QJsonValue::Undefined);
}

bool Settings::contains(const QString &key) const
{
    return m_values.contains(key);
}

QStringList Settings::keys() const
{
    return m_values.keys();
}

void Settings::setValue(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull()) {
        remove(key);
        return;
    }
    if (m_values.contains(key) && m_values.value(key) == value)
        return;
    m_values.insert(key, value);
    store();
    Q_EMIT valueChanged(key);
}

void Settings::remove(const QString &key)
{
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    store();
    Q_EMIT valueChanged(key);
}

void Settings::load()
{
    m_values = {};
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPlatform) << "cannot read settings file" << m_filePath << file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        m_values = document.object();
        return;
    }
    // Keep the unreadable file for inspection and start empty; the next write makes a new one.
    const QString stem = m_filePath + QStringLiteral(".corrupt-")
                         + QString::number(Date::now().microsecondsSinceEpoch() / 1000);
    QString aside = stem;
    for (int n = 1; QFile::exists(aside) && n < 100; ++n)
        aside = stem + u'-' + QString::number(n);
    if (QFile::rename(m_filePath, aside)) {
        qCWarning(lcPlatform) << "settings file is unreadable, starting empty; kept as" << aside;
    } else {
        // Writing now would destroy the only copy.
        m_writable = false;
        qCWarning(lcPlatform) << "settings file is unreadable and could not be moved aside; changes stay in memory"
                              << m_filePath;
    }
}

void Settings::store() const
{
    if (!m_writable)
        return;
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        qCWarning(lcPlatform) << "cannot create settings folder" << info.absolutePath();
        return;
    }
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPlatform) << "cannot write settings file" << m_filePath << file.errorString();
        return;
    }
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    if (!file.commit())
        qCWarning(lcPlatform) << "cannot save settings file" << m_filePath << file.errorString();
}

} // namespace Platform
