#pragma once

#include "platform/backend/backenderror.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <expected>
#include <functional>
#include <optional>

namespace Platform {
class BackendClient;
}

class QImage;

namespace Vostrel {

class Attachment;
enum class AttachmentOwner;
class ImageUploadKind;

// The signed-in user's cached files and the attachments staged for upload. The user is the
// backend client's session; without one nothing happens. Used on the GUI thread.
class FilesManager : public QObject
{
    Q_OBJECT
public:
    static constexpr auto bucket = "files";

    explicit FilesManager(Platform::BackendClient *client, QObject *parent = nullptr);

    // <data folder>/Files/<user id>: downloaded and cached files.
    QString filesFolder() const;
    // <data folder>/PendingUploads/<user id>: attachments waiting for their row's upload.
    QString pendingUploadsFolder() const;
    // "storage://files/<user id>/<file name>"
    static QString storageReference(const QString &userId, const QString &fileName);

    using Done = std::function<void(std::expected<void, Platform::BackendError>)>;
    // Uploads each staged file whose storage reference is among `references`, then deletes the
    // staged copy. A file refused as too large (413) or by row-level security is deleted without
    // upload; any other failure stops the run and is reported (the file stays staged).
    void uploadPendingFiles(const QStringList &references, QObject *context, Done done);
    // Removes regular files not modified for 7 days from filesFolder().
    void removeOldFiles();

    // Staged images
    // JPEG quality of a staged picture (compression factor 0.8).
    static constexpr int stagedImageQuality = 80;
    // Resizes `picture` for `kind`, writes it as JPEG to <pending uploads>/<kind's folder>/<uuid>.jpg
    // and places it in the image pipeline's caches. Answers its reference
    // ("storage://files/<kind's folder>/<uuid>.jpg"), or none without a signed-in user or when
    // resizing, encoding or writing fails.
    std::optional<QUrl> stageImage(const QImage &picture, const ImageUploadKind &kind);

    // Waiting for confirmation: staging attachments, and the file last refused.
    static constexpr qint64 maxAttachmentSize = 52'428'800;
    // The process-wide files manager, made on first use (without a backend client until the
    // application gives it one).
    static FilesManager &shared();
    void setBackendClient(Platform::BackendClient *client);
    // A regular file whose size is at most maxAttachmentSize.
    static bool canAttach(const QString &path);
    // "Attachments are single files up to 50 MB."
    static QString attachmentLimitMessage();
    // The last path component of the file stageFile last refused; none once the user saw it.
    std::optional<QString> rejectedFileName() const { return m_rejectedFileName; }
    void setRejectedFileName(const std::optional<QString> &name);
    // Copies the file, named by the SHA-256 digest of its bytes and its cleaned extension, into
    // the pending uploads and the local files of the signed-in user, and gives the attachment
    // that refers to it. A file that cannot be attached or read, or nobody signed in, sets
    // rejectedFileName and gives none; a failed write gives none.
    std::optional<Attachment> stageFile(const QString &path, AttachmentOwner owner,
                                        const QString &workspaceId = {});

Q_SIGNALS:
    void rejectedFileNameChanged();

private:
    QString userFolder(const QString &root) const;
    QPointer<Platform::BackendClient> m_client;
    std::optional<QString> m_rejectedFileName;
};

} // namespace Vostrel
