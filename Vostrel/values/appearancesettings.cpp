#include "Vostrel/values/appearancesettings.h"

#include "Vostrel/values/appaccentcolorkey.h"
#include "Vostrel/values/appearance.h"
#include "Vostrel/values/namedcolors.h"
#include "platform/settings.h"

#include <QtGui/QGuiApplication>

namespace Vostrel {

AppearanceSettings::AppearanceSettings(Platform::Settings &settings, Appearance &appearance, QObject *parent)
    : QObject(parent), m_settings(settings), m_appearance(appearance)
{
}

void AppearanceSettings::start()
{
    connect(&m_settings, &Platform::Settings::valueChanged, this, [this](const QString &key) {
        if (key == appearanceModeKey())
            applyMode();
        else if (key == accentColorKey())
            applyAccent();
    });
    connect(&m_appearance, &Appearance::colorSchemeChanged, this, [this] {
        // Named colours differ between appearances, so the accent is looked up again.
        applyAccent();
    });
    connect(&m_appearance, &Appearance::systemAccentColorChanged, this, [this] { applyAccent(); });
    applyMode();
    applyAccent();
}

AppearanceMode AppearanceSettings::storedAppearanceMode(const Platform::Settings &settings)
{
    return appearanceModeFromString(settings.value(appearanceModeKey()).toString()).value_or(AppearanceMode::system);
}

AccentColor AppearanceSettings::storedAccentColor(const Platform::Settings &settings)
{
    return accentColorFromString(settings.value(accentColorKey()).toString()).value_or(AccentColor::blue);
}

void AppearanceSettings::applyMode()
{
    // Appearance itself does nothing when the forced appearance is already this one.
    m_appearance.apply(storedAppearanceMode(m_settings));
}

void AppearanceSettings::applyAccent()
{
    const QColor accent = color(storedAccentColor(m_settings), m_appearance.colorScheme());
    const bool changed = accent != m_accent;
    m_accent = accent;
    if (QCoreApplication *app = QCoreApplication::instance())
        setAppAccentColor(app, accent);
    applyPalette();
    if (changed)
        Q_EMIT accentColorChanged(accent);
}

void AppearanceSettings::applyPalette()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QPalette palette = applicationPalette(m_appearance.colorScheme(), m_accent);
    if (QGuiApplication::palette() != palette)
        QGuiApplication::setPalette(palette);
}

QPalette applicationPalette(ColorScheme scheme, const QColor &accent)
{
    const auto named = [scheme](QStringView name) { return NamedColors::color(name, scheme); };
    const QColor window = named(u"Background2");
    const QColor base = named(u"Background1");
    const QColor text = named(u"ControlLabelProminent");
    const QColor secondary = named(u"ControlLabel");
    const QColor button = named(u"CardBackground");

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, named(u"Background3"));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, button);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, secondary);
    palette.setColor(QPalette::BrightText, base);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::LinkVisited, accent.darker(120));
    palette.setColor(QPalette::Mid, named(u"Background3"));
    palette.setColor(QPalette::Dark, named(u"Background3Inverted"));
    palette.setColor(QPalette::Light, base);
    palette.setColor(QPalette::Disabled, QPalette::Text, secondary);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, secondary);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, secondary);
    return palette;
}

} // namespace Vostrel
