#pragma once

#include "NoteEditor/package/notepackageerror.h"
#include "NoteEditor/package/packagednote.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace NoteEditor {

// A note package: a folder "<display title>.vostrelnote" inside a folder named by the note's id
// under the temporary directory, holding "text.md" (the note's Markdown) and copies of the
// note's pictures, so that a previewer can show the note without the application's database.
class NotePackage
{
public:
    static constexpr QLatin1StringView extension{"vostrelnote"};
    static constexpr QLatin1StringView textFileName{"text.md"};

    // The local file of a picture kept in the application's file store ("storage" URLs), given
    // the link's URL and name; none when there is no local copy.
    using StorageFileResolver =
        std::function<std::optional<QString>(const QUrl &url, const QString &name)>;

    // A picture link of the note Markdown: where its URL text lies in the text.
    struct MediaLink
    {
        QString name;
        qsizetype urlStart = 0;
        qsizetype urlLength = 0;
        QString urlText;
    };

    // The package folder's name for a note title: "Untitled" for an empty title, "/", "\" and
    // ":" turned into "-", control characters dropped, then ".vostrelnote".
    static QString folderName(const QString &title);

    // Writes the package of a note under `temporaryRoot` and answers the package folder. Picture
    // links to the file store are copied into the package and their targets (whole targets
    // only) point at the copies.
    static std::expected<QString, NotePackageError> write(const QString &noteId,
                                                          const QString &title,
                                                          const QString &markdown,
                                                          const StorageFileResolver &resolveStorage,
                                                          const QString &temporaryRoot);

    // Reads a package folder back. Picture links that lead out of the package are emptied, so
    // that a preview reads only files inside it.
    static std::expected<PackagedNote, NotePackageError> read(const QString &packagePath);

    // The file inside the package that a link names (a file URL or a relative path). Refuses
    // other schemes, "..", and paths that lead out of the package, through symbolic links too.
    static std::expected<QString, NotePackageError> resolveFile(const QString &packagePath,
                                                                const QUrl &link);

    // The package to show first for a chosen note: the one whose parent folder is named by the
    // note's id; none when the note got no package.
    static std::optional<qsizetype> indexOfNote(const QStringList &packagePaths,
                                                const QString &noteId);

    // Every picture link ("![name](url)", "![name](<url> \"title\")") of a Markdown text, in order.
    static std::vector<MediaLink> mediaLinks(QStringView markdown);
};

} // namespace NoteEditor
