#include "Vostrel/services/filesmanager.h"

#include "Vostrel/store/storelogging.h"
#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"
#include "platform/date.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>

#include <memory>

namespace Vostrel {

FilesManager::FilesManager(Platform::BackendClient *client, QObject *parent) : QObject(parent), m_client(client) {}

QString FilesManager::userFolder(const QString &root) const
{
    if (!m_client || !m_client->session() || m_client->session()->userId.isEmpty())
        return {};
    return QDir(Platform::ApplicationPaths::dataFolder()).filePath(root + QLatin1Char('/') + m_client->session()->userId);
}

QString FilesManager::filesFolder() const
{
    return userFolder(QStringLiteral("Files"));
}

QString FilesManager::pendingUploadsFolder() const
{
    return userFolder(QStringLiteral("PendingUploads"));
}

QString FilesManager::storageReference(const QString &userId, const QString &fileName)
{
    return QStringLiteral("storage://%1/%2/%3").arg(QLatin1String(bucket), userId, fileName);
}

void FilesManager::uploadPendingFiles(const QStringList &references, QObject *context, Done done)
{
    const QString folder = pendingUploadsFolder();
    QStringList files;
    if (!folder.isEmpty()) {
        const QString userId = m_client->session()->userId;
        const QSet<QString> wanted(references.cbegin(), references.cend());
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (wanted.contains(storageReference(userId, entry.fileName())))
                files << entry.absoluteFilePath();
        }
    }
    // One file after the other; the state travels with the callbacks.
    auto next = std::make_shared<std::function<void(int)>>();
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    // The step holds itself weakly; each pending upload callback keeps it alive.
    std::weak_ptr<std::function<void(int)>> weakNext = next;
    *next = [this, files, weakNext, context, guard, hasContext, done](int index) {
        if (hasContext && !guard)
            return;
        if (index >= files.size() || !m_client) {
            done({});
            return;
        }
        const QString path = files.at(index);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            done(std::unexpected(Platform::BackendError{Platform::BackendError::Kind::InvalidReply, 0, std::nullopt,
                                                        QStringLiteral("cannot read a staged file"), {}, {}}));
            return;
        }
        const QByteArray data = file.readAll();
        file.close();
        QString type = QMimeDatabase().mimeTypeForFile(path).name();
        if (type.isEmpty())
            type = QStringLiteral("application/octet-stream");
        const QString objectPath = m_client->session()->userId + QLatin1Char('/') + QFileInfo(path).fileName();
        m_client->uploadObject(QLatin1String(bucket), objectPath, data, type, context,
                               [next = weakNext.lock(), path, index, done](std::expected<void, Platform::BackendError> result) {
                                   if (!result) {
                                       const auto &error = result.error();
                                       const bool refused = error.httpStatus == 413 || error.code == QStringLiteral("413")
                                           || error.message.contains(QLatin1String("row-level security"));
                                       if (!refused) {
                                           done(std::unexpected(error));
                                           return;
                                       }
                                       qCWarning(lcStore) << "a staged file was refused by the storage and is dropped";
                                   }
                                   QFile::remove(path);
                                   (*next)(index + 1);
                               });
    };
    if (files.isEmpty()) {
        QMetaObject::invokeMethod(context ? context : this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    (*next)(0);
}

void FilesManager::removeOldFiles()
{
    const QString folder = filesFolder();
    if (folder.isEmpty())
        return;
    const QDateTime cutoff = Platform::Date::now().addingSeconds(-7 * 24 * 3600).toQDateTime();
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isFile() && !info.isSymLink() && info.lastModified() < cutoff)
            QFile::remove(path);
    }
}

} // namespace Vostrel
