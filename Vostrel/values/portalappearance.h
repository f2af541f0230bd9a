#pragma once

#include "Vostrel/values/colorscheme.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtDBus/QDBusVariant>
#include <QtGui/QColor>

#include <optional>

namespace Vostrel {

class Appearance;

// Reads the desktop's light/dark preference and accent colour from the freedesktop settings
// portal ("org.freedesktop.appearance") and follows its changes. Without a session bus or a
// portal the desktop counts as light with no accent colour of its own.
class PortalAppearance : public QObject
{
    Q_OBJECT
public:
    explicit PortalAppearance(Appearance &appearance, QObject *parent = nullptr);

    // Reads both settings once and subscribes to their changes; false when no portal answered.
    bool start();

    // "color-scheme": 1 prefers dark, 2 prefers light, 0 (no preference) counts as light.
    static std::optional<ColorScheme> colorSchemeFromPortalValue(const QVariant &value);
    // "accent-color": red, green and blue in 0...1; anything outside is no colour.
    static std::optional<QColor> accentColorFromPortalValue(const QVariant &value);

private Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void apply(const QString &key, const QVariant &value);

    Appearance &m_appearance;
};

} // namespace Vostrel
