#pragma once

#include "Vostrel/values/appearancemode.h"
#include "Vostrel/values/colorscheme.h"

#include <QtCore/QObject>
#include <QtGui/QColor>

#include <optional>

namespace Vostrel {

// The appearance the application draws in: the desktop's light or dark setting, unless the
// user forced one. Colours of the asset catalogue follow `colorScheme()`.
class Appearance : public QObject
{
    Q_OBJECT
public:
    explicit Appearance(QObject *parent = nullptr);

    // The process-wide appearance, made on first use.
    static Appearance &shared();

    // The application's own appearance: none while it follows the desktop.
    std::optional<ColorScheme> forcedColorScheme() const { return m_forced; }
    // Sets or clears the application's own appearance; nothing happens when it is already so.
    void setForcedColorScheme(std::optional<ColorScheme> scheme);
    // Applies a mode: light and dark force that appearance, system clears it.
    void apply(AppearanceMode mode);

    ColorScheme systemColorScheme() const { return m_system; }
    void setSystemColorScheme(ColorScheme scheme);

    // What is drawn: the forced appearance, else the desktop's.
    ColorScheme colorScheme() const { return m_forced.value_or(m_system); }

    static std::optional<ColorScheme> forcedColorScheme(AppearanceMode mode);

    // The accent colour the user set on the desktop, when the desktop reports one.
    std::optional<QColor> reportedSystemAccentColor() const { return m_systemAccent; }
    void setSystemAccentColor(std::optional<QColor> color);
    // The desktop's accent colour, else the widget style's highlight, else "BlueAccent".
    QColor systemAccentColor(ColorScheme scheme) const;

Q_SIGNALS:
    void forcedColorSchemeChanged();
    // The drawn appearance changed.
    void colorSchemeChanged(Vostrel::ColorScheme scheme);
    void systemAccentColorChanged();

private:
    void update(std::optional<ColorScheme> forced, ColorScheme system);

    std::optional<ColorScheme> m_forced;
    ColorScheme m_system = ColorScheme::light;
    std::optional<QColor> m_systemAccent;
};

} // namespace Vostrel
