#include "Vostrel/services/filesmanager.h"

#include "Vostrel/records/imageuploadkind.h"
#include "Vostrel/services/imagepipeline.h"
#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtCore/QUuid>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

namespace Vostrel {

std::optional<QUrl> FilesManager::stageImage(const QImage &picture, const ImageUploadKind &kind)
{
    if (!m_client || !m_client->session() || m_client->session()->userId.isEmpty())
        return std::nullopt;
    const QString userId = m_client->session()->userId.toLower();
    auto prepared = kind.preparedImage(picture);
    if (!prepared)
        return std::nullopt;
    // JPEG has no transparency: transparent parts become white rather than black.
    QImage opaque(prepared->size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, *prepared);
    }
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(stagedImageQuality);
        if (!writer.write(opaque))
            return std::nullopt;
    }
    if (data.isEmpty())
        return std::nullopt;

    const QString folder = kind.folderPath(userId);
    const QString fileName = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower() + QStringLiteral(".jpg");
    const QString directory = QDir(Platform::ApplicationPaths::dataFolder())
                                  .filePath(QStringLiteral("PendingUploads/%1/%2").arg(userId, folder));
    if (!QDir().mkpath(directory))
        return std::nullopt;
    QSaveFile file(QDir(directory).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return std::nullopt;

    QUrl reference;
    reference.setScheme(QStringLiteral("storage"));
    reference.setHost(QString::fromLatin1(bucket));
    reference.setPath(QLatin1Char('/') + folder + QLatin1Char('/') + fileName);
    ImagePipeline::shared().store(reference, opaque, data);
    return reference;
}

} // namespace Vostrel
