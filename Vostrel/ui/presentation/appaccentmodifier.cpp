#include "Vostrel/ui/presentation/appaccentmodifier.h"

#include "Vostrel/values/accentcolor.h"
#include "Vostrel/values/appaccentcolorkey.h"
#include "Vostrel/values/appearancesettings.h"
#include "platform/settings.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

AppAccentModifier::AppAccentModifier(QWidget *root, Platform::Settings &settings)
    : QObject(root), m_root(root), m_settings(settings)
{
    connect(&settings, &Platform::Settings::valueChanged, this, [this](const QString &key) {
        if (key == AppearanceSettings::accentColorKey())
            apply();
    });
    apply();
}

AppAccentModifier *AppAccentModifier::appAccent(QWidget *root, Platform::Settings &settings)
{
    return new AppAccentModifier(root, settings);
}

QColor AppAccentModifier::accentColor() const
{
    return color(AppearanceSettings::storedAccentColor(m_settings));
}

void AppAccentModifier::apply()
{
    if (!m_root)
        return;
    const QColor accent = accentColor();
    // The tint first, then the application's own value.
    QPalette palette = m_root->palette();
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::Link, accent);
    m_root->setPalette(palette);
    setAppAccentColor(m_root, accent);
    m_root->update();
    for (QWidget *child : m_root->findChildren<QWidget *>())
        child->update();
}

} // namespace Vostrel
