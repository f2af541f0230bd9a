// Staging attachments for upload, and the refusal the user is told about.

#include "Vostrel/records/attachment.h"
#include "Vostrel/records/attachmentowner.h"
#include "Vostrel/services/filesmanager.h"
#include "platform/backend/backendclient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>

namespace Vostrel {

namespace {

bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString cleanedExtension(const QString &fileName)
{
    QString cleaned;
    for (const QChar c : QFileInfo(fileName).suffix().toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            cleaned.append(c);
    }
    return cleaned;
}

} // namespace

FilesManager &FilesManager::shared()
{
    // Lives as long as the application object; made again should a later one ask for it.
    static QPointer<FilesManager> instance;
    if (!instance)
        instance = new FilesManager(nullptr, QCoreApplication::instance());
    return *instance;
}

void FilesManager::setBackendClient(Platform::BackendClient *client)
{
    m_client = client;
}

bool FilesManager::canAttach(const QString &path)
{
    const QFileInfo info(path);
    // A link counts as what it points to.
    if (!info.exists() || !info.isFile())
        return false;
    return info.size() <= maxAttachmentSize;
}

QString FilesManager::attachmentLimitMessage()
{
    const QString size =
        QLocale(QLocale::English).formattedDataSize(maxAttachmentSize, 0, QLocale::DataSizeTraditionalFormat);
    return QStringLiteral("Attachments are single files up to ") + size + QStringLiteral(".");
}

void FilesManager::setRejectedFileName(const std::optional<QString> &name)
{
    if (m_rejectedFileName == name)
        return;
    m_rejectedFileName = name;
    Q_EMIT rejectedFileNameChanged();
}

std::optional<Attachment> FilesManager::stageFile(const QString &path, AttachmentOwner owner,
                                                 const QString &workspaceId)
{
    const QString fileName = QFileInfo(path).fileName();
    const auto refuse = [&]() -> std::optional<Attachment> {
        setRejectedFileName(fileName);
        return std::nullopt;
    };
    if (!canAttach(path))
        return refuse();
    const std::optional<Platform::BackendSession> session = m_client ? m_client->session() : std::nullopt;
    if (!session || session->userId.isEmpty())
        return refuse();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse();
    // Checked again on the open file: it may have grown since it was looked at.
    const QByteArray bytes = file.read(maxAttachmentSize + 1);
    if (bytes.size() > maxAttachmentSize || file.error() != QFileDevice::NoError)
        return refuse();
    if (owner != AttachmentOwner::message && workspaceId.isEmpty())
        return std::nullopt;

    const QString userId = session->userId.toLower();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const QString extension = cleanedExtension(fileName);
    const QString objectPath = uploadFolderPath(userId, workspaceId, owner) + QLatin1Char('/') + digest
                               + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    if (!writeAtomically(QDir(pendingUploadsFolder()).filePath(objectPath), bytes)
        || !writeAtomically(QDir(filesFolder()).filePath(objectPath), bytes))
        return std::nullopt;
    return Attachment(fileName, QUrl(QStringLiteral("storage://%1/%2").arg(QLatin1String(bucket), objectPath)));
}

} // namespace Vostrel
