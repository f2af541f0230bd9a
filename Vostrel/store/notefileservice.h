#pragma once

#include "Vostrel/records/attachment.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <functional>
#include <optional>

namespace Vostrel {

// What the note operations need of the files behind attachments: where a stored file's local
// copy lives, staging a picked file for upload, fetching a stored file and showing files in
// a preview. The files manager provides it in the application; tests give a folder of their
// own. Main thread only.
class NoteFileService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~NoteFileService() override;

    // The local file of an attachment: a file URL as it is; a storage reference under the
    // files folder, in a folder named by the letters and digits of the reference's last path
    // component (without extension), named after the attachment ("/" -> "-"; "File" for a
    // name that is empty or only dots).
    virtual QString localFilePath(const Attachment &attachment) const = 0;
    // The part of localFilePath below the files folder for a storage reference.
    static QString localRelativePath(const Attachment &attachment);

    // Copies the file for upload with the notes of `workspaceId`; the attachment whose url is
    // its storage reference, or none when it cannot be read or written.
    virtual std::optional<Attachment> stageFile(const QString &localPath, const QString &workspaceId) = 0;

    using DownloadDone = std::function<void(std::expected<QString, QString>)>; // local path or reason
    // Fetches the stored file to its local path; `done` runs on the main thread through `context`.
    virtual void downloadAttachment(const Attachment &attachment, QObject *context, DownloadDone done) = 0;

    // Shows `url` in a preview, paging through `urls`.
    virtual void quickLook(const QUrl &url, const QList<QUrl> &urls) = 0;
};

} // namespace Vostrel
