#pragma once

#include "NoteEditor/document/block.h"
#include "NoteEditor/document/notedocument.h"
#include "NoteEditor/editor/scrollposition.h"
#include "NoteEditor/export/noteexportformat.h"
#include "NoteEditor/store/notestoreerror.h"
#include "NoteEditor/store/notesummary.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QUuid>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace NoteEditor {

class NoteStorage;
class NotePreviewRenderer;

// A note id from its text: only the 8-4-4-4-12 form of hex digits, either letter case.
std::optional<QUuid> noteIdFromText(QStringView text);

// The blocks of stored note Markdown for a document: a title block and at least one body block.
std::vector<Block> blocksFromMarkdown(const QString &markdown);

// The in-memory face of a host's notes: one summary per note for lists and cards, the last
// stored Markdown of each note and a change counter per note. Documents for the editor are
// read from the cached Markdown and written back through the host's storage.
//
// The storage is not owned and must outlive the store. Main thread only. Parent chains that
// loop (bad stored data) never hang it: every walk up or down the tree stops at a note seen
// before, and a move that would make a note its own ancestor is refused.
class NoteStore : public QObject
{
    Q_OBJECT

public:
    // Where a page-link line goes in a parent note.
    struct LinkPosition
    {
        enum class Kind { after, top, bottom };
        Kind kind = Kind::bottom;
        QString anchor; // for after: an exact piece of text from a line of the parent

        static LinkPosition after(QString anchor) { return {Kind::after, std::move(anchor)}; }
        static LinkPosition top() { return {Kind::top, {}}; }
        static LinkPosition bottom() { return {Kind::bottom, {}}; }
    };

    // Reads every record of the storage once.
    explicit NoteStore(NoteStorage &storage, QObject *parent = nullptr);
    ~NoteStore() override;

    NoteStorage &storage() const { return m_storage; }
    // Measures preview heights and draws the store's previews (page width 640).
    NotePreviewRenderer &previews() const { return *m_previews; }

    // Rebuilds from the storage. Only notes whose Markdown or parent changed are read again;
    // a note whose stored Markdown differs from the cached one gets its revision bumped.
    void reload();

    // One summary per note: after a reload oldest first; notes added since at the end.
    const std::vector<NoteSummary> &allSummaries() const { return m_allSummaries; }
    std::optional<NoteSummary> summary(const QUuid &id) const;
    // Change counter per note; a missing entry counts as 0. Only ever grows.
    const QHash<QUuid, int> &revisions() const { return m_revisions; }
    int revision(const QUuid &id) const { return m_revisions.value(id, 0); }
    // The Markdown last read from or written to the note's record.
    std::optional<QString> markdown(const QUuid &id) const;
    std::optional<NoteDocument> document(const QUuid &id) const;
    // The note's ancestors from the top-most one the store knows down to the note; empty for
    // an unknown note.
    std::vector<NoteSummary> path(const QUuid &id) const;
    // The preview height at `width`; 0 for an unknown note.
    double previewHeight(const QUuid &id, double width) const;

    // The editor's hosting view parks a note's scroll position here when it opens one of the
    // note's sub-pages and takes it out when it shows the note again; the store never touches it.
    QHash<QUuid, ScrollPosition> &scrollPositionsToRestore() { return m_scrollPositionsToRestore; }
    const QHash<QUuid, ScrollPosition> &scrollPositionsToRestore() const
    {
        return m_scrollPositionsToRestore;
    }

    // Writes the document to its record (made when the storage has none). No revision bump.
    void save(const NoteDocument &document);
    // A new note from Markdown, stamped now; its summary goes to the end. No revision bump.
    QUuid create(const QString &markdown, const std::optional<QUuid> &parentId = std::nullopt);

    // These rewrite a note's blocks, stamp it now, save it and bump its revision. Each
    // answers whether it changed the note; an unknown note is left alone.
    bool update(const QUuid &id, const QString &markdown);
    // Replaces the one occurrence of `find` in the note's Markdown; nothing when it is empty,
    // missing or found twice.
    bool replace(const QString &find, const QString &replacement, const QUuid &id);
    // Adds a line linking the child page into the parent at `position`.
    bool link(const QUuid &child, const QUuid &parent, const LinkPosition &position);
    // Appends the blocks, then makes every page they link to a sub-page of the note (keeping
    // the pages' times, without bumping them). Refused when a linked page is the note itself
    // or one of its ancestors.
    bool appendBlocksAdoptingPages(const std::vector<Block> &blocks, const QUuid &id);

    // Whether the text occurs exactly once in the note's Markdown (an overlapping second
    // occurrence does not count). False for an empty text or an unknown note.
    bool containsOnce(const QString &text, const QUuid &id) const;

    // Renames the note through its title block. No revision bump. False for an unknown note.
    bool setTitle(const QUuid &id, const QString &title);
    // Removes the note with every page below it (deepest first) and drops its link line from
    // its parent. False for an unknown note.
    bool deleteNote(const QUuid &id);

    // The Markdown line of an attached file, without surrounding line breaks.
    static QString markdownForFile(const QString &name, const QUrl &url);

    // Blocks as they are exported, sub-pages titled as the store knows them now.
    std::vector<Block> exportBlocks(const std::vector<Block> &blocks) const;
    // Exports the stored note into a file in a new folder under the temporary folder.
    std::expected<QUrl, NoteStoreError> exportFile(const QUuid &id, NoteExportFormat format) const;

Q_SIGNALS:
    void allSummariesChanged();
    void revisionsChanged();

private:
    // Preview heights of the notes showing the diagram, now that its size is known.
    void remeasureDiagram(const QString &source);
    bool appendBlocks(const QUuid &id, const std::vector<Block> &blocks);
    bool replaceBlocks(const QUuid &id, const std::vector<Block> &blocks);
    bool updateBlocks(const QUuid &id, const std::function<void(std::vector<Block> &)> &change);
    void removeFromStore(const QUuid &id);
    void rebuildIndices();
    void bumpRevision(const QUuid &id);
    const NoteSummary *findSummary(const QUuid &id) const;
    // Whether `candidate` is `id` or one of its ancestors.
    bool isSelfOrAncestor(const QUuid &candidate, const QUuid &id) const;
    static qsizetype linkInsertionIndex(const LinkPosition &position, const QString &markdown);

    NoteStorage &m_storage;
    std::unique_ptr<NotePreviewRenderer> m_previews;
    std::vector<NoteSummary> m_allSummaries;
    QHash<QUuid, qsizetype> m_indices;
    QHash<QUuid, int> m_revisions;
    QHash<QUuid, ScrollPosition> m_scrollPositionsToRestore;
    struct CachedMarkdown
    {
        QString markdown;
        quint64 seenIn = 0; // the reload that last listed the note
    };
    QHash<QUuid, CachedMarkdown> m_markdowns;
    quint64 m_generation = 0;
};

} // namespace NoteEditor
