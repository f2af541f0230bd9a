#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace Platform {

// Persistent key-value settings, one key per setting. Each value is kept as JSON in one file
// under the XDG config folder so that booleans and numbers come back with their types.
class Settings : public QObject
{
    Q_OBJECT
public:
    explicit Settings(const QString &filePath, QObject *parent = nullptr);

    static Settings &standard();
    // Points the standard settings at another file (tests use a temporary folder).
    static void setStandardFilePath(const QString &filePath);

    QJsonValue value(const QString &key) const; // Undefined when absent
    bool contains(const QString &key) const;
    QStringList keys() const;
    void setValue(const QString &key, const QJsonValue &value); // Undefined or Null removes
    void remove(const QString &key);

    QString filePath() const { return m_filePath; }

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    void load();
    void store() const;

    QString m_filePath;
    QJsonObject m_values;
    bool m_writable = true; // false while an unreadable file could not be moved aside
};

} // namespace Platform
