#include "Vostrel/services/composioapp.h"

#include <QtCore/QCryptographicHash>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPainter>

namespace Vostrel {

ComposioApp::ComposioApp(QString slug, QString name, QString detail, PluginCategory category, QObject *parent)
    : QObject(parent)
    , m_slug(std::move(slug))
    , m_name(std::move(name))
    , m_detail(std::move(detail))
    , m_category(category)
{
}

void ComposioApp::setAccounts(const QList<Account> &accounts)
{
    m_accounts = accounts;
    Q_EMIT accountsChanged();
}

void ComposioApp::setConnectionAttempt(const std::optional<QUuid> &attempt)
{
    if (m_connectionAttempt == attempt)
        return;
    m_connectionAttempt = attempt;
    Q_EMIT connectionAttemptChanged();
}

void ComposioApp::setSupportsMultipleAccounts(bool supports)
{
    if (m_supportsMultipleAccounts == supports)
        return;
    m_supportsMultipleAccounts = supports;
    Q_EMIT supportsMultipleAccountsChanged();
}

QImage ComposioApp::logoImage(int side) const
{
    if (side <= 0)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QByteArray digest = QCryptographicHash::hash(m_slug.toUtf8(), QCryptographicHash::Md5);
    const int hue = (quint8(digest.at(0)) << 8 | quint8(digest.at(1))) % 360;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsl(hue, 150, 110));
    painter.drawEllipse(QRectF(0, 0, side, side));
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(1, side / 2));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString letter = m_name.isEmpty() ? QString() : m_name.left(1).toUpper();
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, letter);
    painter.end();
    return image;
}

ComposioApp *findComposioApp(const std::vector<std::unique_ptr<ComposioApp>> &apps, QStringView slug)
{
    for (const auto &app : apps) {
        if (app->slug() == slug)
            return app.get();
    }
    return nullptr;
}

} // namespace Vostrel
