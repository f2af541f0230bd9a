#include "Vostrel/values/portalappearance.h"

#include "Vostrel/values/appearance.h"

#include <QtCore/QLoggingCategory>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

namespace Vostrel {

namespace {

Q_LOGGING_CATEGORY(lcPortal, "vostrel.ui.appearance")

QString portalService() { return QStringLiteral("org.freedesktop.portal.Desktop"); }
QString portalPath() { return QStringLiteral("/org/freedesktop/portal/desktop"); }
QString settingsInterface() { return QStringLiteral("org.freedesktop.portal.Settings"); }
QString appearanceGroup() { return QStringLiteral("org.freedesktop.appearance"); }
QString colorSchemeKey() { return QStringLiteral("color-scheme"); }
QString accentColorKey() { return QStringLiteral("accent-color"); }

// The portal wraps values in one or two variants depending on its version.
QVariant unwrapped(QVariant value)
{
    for (int depth = 0; depth < 4 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

PortalAppearance::PortalAppearance(Appearance &appearance, QObject *parent)
    : QObject(parent), m_appearance(appearance)
{
}

bool PortalAppearance::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(portalService()).value()) {
        qCInfo(lcPortal) << "No desktop settings portal; the light appearance is used.";
        return false;
    }
    bool answered = false;
    for (const QString &key : {colorSchemeKey(), accentColorKey()}) {
        QDBusMessage call = QDBusMessage::createMethodCall(portalService(), portalPath(), settingsInterface(),
                                                           QStringLiteral("Read"));
        call << appearanceGroup() << key;
        const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            continue;
        answered = true;
        apply(key, reply.arguments().constFirst());
    }
    bus.connect(portalService(), portalPath(), settingsInterface(), QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    return answered;
}

void PortalAppearance::settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == appearanceGroup())
        apply(key, value.variant());
}

void PortalAppearance::apply(const QString &key, const QVariant &value)
{
    if (key == colorSchemeKey()) {
        if (const std::optional<ColorScheme> scheme = colorSchemeFromPortalValue(value))
            m_appearance.setSystemColorScheme(*scheme);
    } else if (key == accentColorKey()) {
        m_appearance.setSystemAccentColor(accentColorFromPortalValue(value));
    }
}

std::optional<ColorScheme> PortalAppearance::colorSchemeFromPortalValue(const QVariant &value)
{
    const QVariant plain = unwrapped(value);
    bool ok = false;
    const uint number = plain.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    switch (number) {
    case 0:
    case 2:
        return ColorScheme::light;
    case 1:
        return ColorScheme::dark;
    default:
        return std::nullopt;
    }
}

std::optional<QColor> PortalAppearance::accentColorFromPortalValue(const QVariant &value)
{
    const QVariant plain = unwrapped(value);
    QList<double> channels;
    if (plain.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = qvariant_cast<QDBusArgument>(plain);
        // Only three doubles are a colour; reading other types out of the argument is unsafe.
        if (argument.currentSignature() != u"(ddd)")
            return std::nullopt;
        double red = -1, green = -1, blue = -1;
        argument.beginStructure();
        argument >> red >> green >> blue;
        argument.endStructure();
        channels = {red, green, blue};
    } else if (plain.canConvert<QVariantList>()) {
        for (const QVariant &item : plain.toList()) {
            bool ok = false;
            channels.append(item.toDouble(&ok));
            if (!ok)
                return std::nullopt;
        }
    }
    if (channels.size() != 3)
        return std::nullopt;
    for (double channel : channels) {
        if (!(channel >= 0.0 && channel <= 1.0))
            return std::nullopt;
    }
    return QColor::fromRgbF(float(channels[0]), float(channels[1]), float(channels[2]));
}

} // namespace Vostrel
