#include "Vostrel/store/notefileservice.h"

#include <QtCore/QFileInfo>

namespace Vostrel {

NoteFileService::~NoteFileService() = default;

QString NoteFileService::localRelativePath(const Attachment &attachment)
{
    const QString component = QFileInfo(attachment.url().path()).completeBaseName();
    QString folder;
    for (const QChar c : component) {
        if (c.isLetterOrNumber())
            folder.append(c);
    }
    QString name = attachment.name();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    bool onlyDots = true;
    for (const QChar c : std::as_const(name))
        onlyDots = onlyDots && c == QLatin1Char('.');
    if (onlyDots)
        name = QStringLiteral("File");
    return folder + QLatin1Char('/') + name;
}

} // namespace Vostrel
