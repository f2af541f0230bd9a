#include "NoteEditor/package/notepackage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSaveFile>
#include <QtCore/QStringDecoder>
#include <QtCore/QUuid>

namespace NoteEditor {

Q_LOGGING_CATEGORY(lcNotePackage, "noteeditor.package")

namespace {

NotePackageError error(NotePackageError::Code code, const QString &message)
{
    return NotePackageError{code, message};
}

bool isLineSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isUrlCharacter(QChar c)
{
    return c != u')' && c != u'>' && !c.isSpace();
}

// The text of a file URL as a picture link target: parentheses are escaped as well, so that the
// link's closing parenthesis stays the only one.
QString linkTargetOf(const QString &path)
{
    QString text = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    text.replace(u'(', QStringLiteral("%28"));
    text.replace(u')', QStringLiteral("%29"));
    return text;
}

// Whether `path` (canonical) lies inside `folder` (canonical).
bool isInside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + u'/') && path.size() > folder.size() + 1;
}

bool hasParentSegment(const QString &path)
{
    const QStringList segments = path.split(u'/');
    return segments.contains(QStringLiteral(".."));
}

// Replaces the URL text of each link by what `target` answers (none keeps it), whole targets only.
template<typename F>
QString rewriteTargets(const QString &markdown, const std::vector<NotePackage::MediaLink> &links,
                       F &&target)
{
    QString out;
    out.reserve(markdown.size());
    qsizetype done = 0;
    for (const NotePackage::MediaLink &link : links) {
        const std::optional<QString> replacement = target(link);
        if (!replacement)
            continue;
        out += QStringView(markdown).mid(done, link.urlStart - done);
        out += *replacement;
        done = link.urlStart + link.urlLength;
    }
    out += QStringView(markdown).mid(done);
    return out;
}

} // namespace

QString NotePackage::folderName(const QString &title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title) {
        if (c == u'/' || c == u'\\' || c == u':')
            name += u'-';
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            name += c;
    }
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    return name + u'.' + extension;
}

std::vector<NotePackage::MediaLink> NotePackage::mediaLinks(QStringView text)
{
    std::vector<MediaLink> links;
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p + 1 < n) {
        if (text[p] != u'!' || text[p + 1] != u'[') {
            ++p;
            continue;
        }
        qsizetype q = p + 2;
        QString name;
        bool closed = false;
        while (q < n && text[q] != u'\n') {
            if (text[q] == u'\\' && q + 1 < n && text[q + 1] != u'\n') {
                name += text[q + 1];
                q += 2;
                continue;
            }
            if (text[q] == u']') {
                closed = true;
                break;
            }
            name += text[q++];
        }
        if (!closed) {
            // No "]" before the line ends: no link starts anywhere up to here either.
            p = std::max(q, p + 1);
            continue;
        }
        ++q;
        if (q >= n || text[q] != u'(') {
            p += 2;
            continue;
        }
        ++q;
        if (q < n && text[q] == u'<')
            ++q;
        const qsizetype urlStart = q;
        while (q < n && isUrlCharacter(text[q]))
            ++q;
        const qsizetype urlLength = q - urlStart;
        if (q < n && text[q] == u'>')
            ++q;
        qsizetype afterUrl = q;
        while (q < n && isLineSpace(text[q]))
            ++q;
        if (q > afterUrl && q < n && text[q] == u'"') {
            qsizetype r = q + 1;
            while (r < n && text[r] != u'"' && text[r] != u'\n')
                ++r;
            if (r < n && text[r] == u'"')
                q = r + 1;
        } else {
            q = afterUrl;
        }
        if (urlLength == 0 || q >= n || text[q] != u')') {
            p += 2;
            continue;
        }
        links.push_back({name, urlStart, urlLength, text.mid(urlStart, urlLength).toString()});
        p = q + 1;
    }
    return links;
}

std::expected<QString, NotePackageError> NotePackage::write(const QString &noteId,
                                                            const QString &title,
                                                            const QString &markdown,
                                                            const StorageFileResolver &resolveStorage,
                                                            const QString &temporaryRoot)
{
    // The id names a folder: only a UUID is sure to stay one path component.
    if (QUuid::fromString(noteId).isNull())
        return std::unexpected(error(NotePackageError::Code::InvalidNoteId,
                                     QStringLiteral("A note package needs a note id that is a UUID.")));
    const QString root = QFileInfo(temporaryRoot).canonicalFilePath();
    if (root.isEmpty())
        return std::unexpected(error(NotePackageError::Code::CannotCreateFolder,
                                     QStringLiteral("The temporary folder does not exist.")));
    const QString packageName = folderName(title);
    const QString packagePath = root + u'/' + noteId + u'/' + packageName;

    // A link or file in the way goes by itself; only a real folder is emptied.
    const QFileInfo existing(packagePath);
    if (existing.isSymLink() || existing.isFile())
        QFile::remove(packagePath);
    else if (existing.isDir())
        QDir(packagePath).removeRecursively();
    if (!QDir().mkpath(packagePath))
        return std::unexpected(error(NotePackageError::Code::CannotCreateFolder,
                                     QStringLiteral("The note package folder could not be made.")));
    // The id's folder could be a link to somewhere else; the package must stay where it belongs.
    if (QFileInfo(packagePath).canonicalFilePath() != packagePath)
        return std::unexpected(error(NotePackageError::Code::CannotCreateFolder,
                                     QStringLiteral("The note package folder leads elsewhere.")));

    const std::vector<MediaLink> links = mediaLinks(markdown);
    const QString text = rewriteTargets(markdown, links, [&](const MediaLink &link) -> std::optional<QString> {
        const QUrl url(link.urlText);
        if (!url.isValid() || url.scheme() != QLatin1String("storage") || !resolveStorage)
            return std::nullopt;
        const std::optional<QString> local = resolveStorage(url, link.name);
        if (!local || !QFileInfo(*local).isFile())
            return std::nullopt;
        const QString fileName = QFileInfo(*local).fileName();
        if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
            return std::nullopt;
        const QString copy = packagePath + u'/' + fileName;
        if (!QFileInfo::exists(copy) && !QFile::copy(*local, copy))
            qCWarning(lcNotePackage) << "A picture could not be copied into a note package.";
        return linkTargetOf(copy);
    });

    QSaveFile file(packagePath + u'/' + textFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return std::unexpected(error(NotePackageError::Code::CannotWriteText,
                                     QStringLiteral("The note's text could not be written.")));
    return packagePath;
}

std::expected<QString, NotePackageError> NotePackage::resolveFile(const QString &packagePath,
                                                                  const QUrl &link)
{
    const QString package = QFileInfo(packagePath).canonicalFilePath();
    QString path;
    if (link.scheme() == QLatin1String("file")) {
        path = link.toLocalFile();
    } else if (link.scheme().isEmpty()) {
        const QString relative = link.path();
        if (relative.isEmpty() || QDir::isAbsolutePath(relative))
            return std::unexpected(error(NotePackageError::Code::OutsidePackage,
                                         QStringLiteral("A link without scheme must be relative.")));
        path = package + u'/' + relative;
    } else {
        return std::unexpected(error(NotePackageError::Code::OutsidePackage,
                                     QStringLiteral("Only files inside the package are read.")));
    }
    if (hasParentSegment(path))
        return std::unexpected(error(NotePackageError::Code::OutsidePackage,
                                     QStringLiteral("A link may not climb out with \"..\".")));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return std::unexpected(error(NotePackageError::Code::MissingFile,
                                     QStringLiteral("The linked file does not exist.")));
    if (!isInside(canonical, package))
        return std::unexpected(error(NotePackageError::Code::OutsidePackage,
                                     QStringLiteral("The linked file lies outside the package.")));
    return canonical;
}

std::expected<PackagedNote, NotePackageError> NotePackage::read(const QString &packagePath)
{
    QFile file(QDir(packagePath).filePath(textFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(error(NotePackageError::Code::CannotReadText,
                                     QStringLiteral("The note's text could not be read.")));
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString markdown = decoder.decode(bytes);
    if (decoder.hasError())
        return std::unexpected(error(NotePackageError::Code::CannotReadText,
                                     QStringLiteral("The note's text is not UTF-8.")));

    PackagedNote note;
    const QString folder = QFileInfo(QDir::cleanPath(packagePath)).dir().dirName();
    const QUuid id = QUuid::fromString(folder);
    note.id = (id.isNull() ? QUuid::createUuid() : id).toString(QUuid::WithoutBraces).toUpper();
    note.updatedAt = Platform::Date::now();
    note.markdown = rewriteTargets(markdown, mediaLinks(markdown),
                                   [&](const MediaLink &link) -> std::optional<QString> {
        const QUrl url(link.urlText);
        if (!url.isValid() || (url.scheme() != QLatin1String("file") && !url.scheme().isEmpty()))
            return std::nullopt;
        if (resolveFile(packagePath, url))
            return std::nullopt;
        return QString(); // leads out of the package: shown as a missing picture
    });
    return note;
}

std::optional<qsizetype> NotePackage::indexOfNote(const QStringList &packagePaths,
                                                  const QString &noteId)
{
    for (qsizetype i = 0; i < packagePaths.size(); ++i) {
        if (QFileInfo(QDir::cleanPath(packagePaths[i])).dir().dirName() == noteId)
            return i;
    }
    return std::nullopt;
}

} // namespace NoteEditor
