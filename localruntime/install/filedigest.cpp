#include "localruntime/install/filedigest.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>

namespace LocalRuntime {

std::expected<QString, Failure> sha256Hex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(Failure::system(QStringLiteral("Couldn't read %1: %2").arg(path, file.errorString())));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    constexpr qint64 chunk = 1'048'576;
    for (;;) {
        const QByteArray bytes = file.read(chunk);
        if (bytes.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return std::unexpected(Failure::system(QStringLiteral("Couldn't read %1: %2").arg(path, file.errorString())));
            break;
        }
        hash.addData(bytes);
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool isDigestText(const QString &text)
{
    if (text.size() != 64)
        return false;
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace LocalRuntime
