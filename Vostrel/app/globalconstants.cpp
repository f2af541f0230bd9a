#include "Vostrel/app/globalconstants.h"

#include "platform/settings.h"

#include <QtCore/QtGlobal>

namespace Vostrel {

const Animation &standardSpring()
{
    static const Animation animation = Animation::spring(0.3, 0.8, 0);
    return animation;
}

const Animation &quickEaseAnimation()
{
    static const Animation animation = Animation::easeInOut(0.15);
    return animation;
}

const Animation &listModalSpring()
{
    static const Animation animation = Animation::spring(0.25, 0.85, 0);
    return animation;
}

ScrollIndicatorVisibility defaultScrollIndicators()
{
    return ScrollIndicatorVisibility::automatic;
}

double sidebarButtonIconSize()
{
    return 14.5;
}

const Icon &defaultListIcon()
{
    static const Icon icon = Icon::symbol(QStringLiteral("ryx.checklist.fill"));
    return icon;
}

std::expected<QUrl, BackendConfigurationError> parseBackendProjectURL(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::unexpected(BackendConfigurationError{
            QStringLiteral("The backend project address \"%1\" is not a valid URL.").arg(text)});
    return url;
}

const std::expected<QUrl, BackendConfigurationError> &configuredBackendProjectURL()
{
    static const std::expected<QUrl, BackendConfigurationError> url = [] {
        const QString key = QString::fromUtf16(backendProjectURLSettingKey);
        const QJsonValue stored = Platform::Settings::standard().value(key);
        if (stored.isUndefined() || stored.isNull())
            return parseBackendProjectURL(QString::fromUtf16(defaultBackendProjectURLText));
        if (!stored.isString())
            return std::expected<QUrl, BackendConfigurationError>(std::unexpected(BackendConfigurationError{
                QStringLiteral("The backend project address setting is not a text.")}));
        return parseBackendProjectURL(stored.toString());
    }();
    return url;
}

QUrl backendProjectURL()
{
    const auto &url = configuredBackendProjectURL();
    if (!url)
        qFatal("%s", qPrintable(url.error().message));
    return *url;
}

} // namespace Vostrel
