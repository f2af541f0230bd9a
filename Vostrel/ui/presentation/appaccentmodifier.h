#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QColor>

class QWidget;

namespace Platform {
class Settings;
}

namespace Vostrel {

// Makes the user's accent colour setting ("accentColor", blue unless set) the tint of a widget
// tree: the palette's highlight and link colours, and the `appAccentColor` the styled views read. It
// follows a change of the setting at once.
class AppAccentModifier : public QObject
{
    Q_OBJECT
public:
    AppAccentModifier(QWidget *root, Platform::Settings &settings);

    QColor accentColor() const;
    // Applies the modifier to `root`; it lives as long as the root.
    static AppAccentModifier *appAccent(QWidget *root, Platform::Settings &settings);

private:
    void apply();

    QPointer<QWidget> m_root;
    Platform::Settings &m_settings;
};

} // namespace Vostrel
