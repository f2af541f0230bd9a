#include "platform/uuid.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QUuid>

namespace Platform {

QString uuidStringFromMD5(const QString &text)
{
    const QString hex = QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-'
           + hex.mid(20, 12);
}

QString newUuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace Platform
