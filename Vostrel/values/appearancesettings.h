#pragma once

#include "Vostrel/values/accentcolor.h"
#include "Vostrel/values/appearancemode.h"
#include "Vostrel/values/colorscheme.h"

#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtGui/QPalette>

namespace Platform {
class Settings;
}

namespace Vostrel {

class Appearance;

// Carries the user's "appearanceMode" and "accentColor" settings into the application: the
// mode forces or clears the application's own appearance, the accent becomes the application
// accent colour, and the widget palette follows both. Changes take effect at once.
class AppearanceSettings : public QObject
{
    Q_OBJECT
public:
    static QString appearanceModeKey() { return QStringLiteral("appearanceMode"); }
    static QString accentColorKey() { return QStringLiteral("accentColor"); }

    AppearanceSettings(Platform::Settings &settings, Appearance &appearance, QObject *parent = nullptr);

    // Applies the stored values now and follows their changes from then on.
    void start();

    // The stored choices; a missing or unrecognised value gives the default (system, blue).
    static AppearanceMode storedAppearanceMode(const Platform::Settings &settings);
    static AccentColor storedAccentColor(const Platform::Settings &settings);

    // The accent colour currently applied.
    QColor accentColor() const { return m_accent; }

Q_SIGNALS:
    void accentColorChanged(const QColor &color);

private:
    void applyMode();
    void applyAccent();
    void applyPalette();

    Platform::Settings &m_settings;
    Appearance &m_appearance;
    QColor m_accent;
};

// The widget palette of an appearance, its highlight in the accent colour.
QPalette applicationPalette(ColorScheme scheme, const QColor &accent);

} // namespace Vostrel
