#pragma once

#include "NoteEditor/store/notemention.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QUuid>

#include <functional>
#include <optional>

namespace NoteEditor {

class NoteModel;

// The host of note records. The note store lists, reads, creates and deletes records through
// it and writes their fields itself; the editor asks it for what only the host can do
// (sub-pages, mention candidates, attached files). Nothing here fails loudly: absence is an
// empty optional, an empty list or a completion that is never called. Main thread only.
//
// Records handed out stay owned by the host; a host must outlive every store built over it.
class NoteStorage
{
public:
    virtual ~NoteStorage();

    // Every record, in any order; ids unique.
    virtual QList<NoteModel *> notes() const = 0;
    // The record with this id, or none.
    virtual NoteModel *note(const QUuid &id) const = 0;
    // Creates and registers a record with this id (later found by note() and notes()). Never null.
    virtual NoteModel *makeNote(const QUuid &id) = 0;
    // Drops the record.
    virtual void deleteNote(const QUuid &id) = 0;
    // A new page (a sub-page when a parent is given) whose body is `markdown` without a title
    // line; none when the host cannot create pages.
    virtual std::optional<QUuid> createPage(const QString &title,
                                            const std::optional<QString> &markdown,
                                            const std::optional<QUuid> &parentId) = 0;
    // Candidates for the mention menu, in the order to show them.
    virtual QList<NoteMention> mentionCandidates(const QString &query) = 0;
    // Takes a local file into the host's attachments; the URL to record in the block, or none.
    virtual std::optional<QUrl> importFile(const QUrl &fileUrl) = 0;
    // Shows `url` in a preview panel, paging through `urls`.
    virtual void quickLook(const QUrl &url, const QList<QUrl> &urls) = 0;
    // Calls `completion` with a local file for the stored URL: at once when the file is there,
    // later on the main thread after a fetch; a host may answer an empty URL when it cannot be
    // had.
    virtual void resolveFile(const QUrl &url, const QString &name,
                             std::function<void(const QUrl &)> completion) = 0;
};

} // namespace NoteEditor
