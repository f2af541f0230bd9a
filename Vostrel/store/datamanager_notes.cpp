// Note records for the editor's store and the note operations of the application.

#include "Vostrel/store/datamanager.h"

#include "NoteEditor/store/notestore.h"
#include "NoteEditor/store/notesummary.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/notefileservice.h"
#include "Vostrel/store/storelogging.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

namespace Vostrel {

namespace {

QString noteKey(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

QString canonicalText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

NoteFileService *DataManager::noteFiles() const
{
    return static_cast<NoteFileService *>(m_noteFiles.data());
}

void DataManager::setNoteFiles(NoteFileService *files)
{
    m_noteFiles = files;
}

// --- the editor's storage

Note *DataManager::findNote(const QUuid &id) const
{
    return m_notes.value(noteKey(id));
}

Note *DataManager::makeNoteRecord(const QUuid &id)
{
    if (Note *existing = findNote(id))
        return existing;
    auto note = std::make_unique<Note>(activeWorkspaceId(), std::nullopt, QString(), QString());
    note->setAutoSaveEnabled(false);
    note->setId(noteKey(id));
    note->setAutoSaveEnabled(true);
    Note *cached = addNote(std::move(note));
    if (cached->autoSaveEnabled())
        BatchSaveManager::shared().save(cached);
    return cached;
}

void DataManager::removeNoteRecord(const QUuid &id)
{
    std::unique_ptr<Note> taken = takeNote(noteKey(id));
    if (!taken)
        return;
    // Kept alive here: the undo of a deletion brings the same record back.
    Note *note = taken.release();
    note->setParent(this);
    note->setDeletedAt(Platform::Date::now());
}

std::optional<QUuid> DataManager::createSubpage(const QString &title, const std::optional<QString> &body,
                                                const std::optional<QUuid> &parentId)
{
    NoteEditor::NoteStore *store = noteStore();
    if (!store) {
        qCWarning(lcStore) << "no page made: the note store is not set";
        return std::nullopt;
    }
    playSound(QStringLiteral("page_create"), 1, 5);
    return store->create(QStringLiteral("# ") + title + QLatin1Char('\n') + body.value_or(QString()), parentId);
}

NoteEditor::NoteMention DataManager::noteMention(const Mention &mention) const
{
    if (mention.kind == MentionKind::note) {
        if (const auto id = NoteEditor::noteIdFromText(mention.id))
            return NoteEditor::NoteMention(QStringLiteral("Notes"), mention.title, mention.urlString(), *id);
    }
    QString section;
    switch (mention.kind) {
    case MentionKind::agent:
    case MentionKind::mcpAgent:
        section = QStringLiteral("Agents");
        break;
    case MentionKind::list:
        section = QStringLiteral("Lists");
        break;
    case MentionKind::task:
        section = QStringLiteral("Tasks");
        break;
    case MentionKind::note:
        section = QStringLiteral("Notes");
        break;
    case MentionKind::member:
        section = QStringLiteral("Members");
        break;
    }
    // A 14-point picture for the chip; the mention's icon is drawn into it by the chip renderer.
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return NoteEditor::NoteMention(section, mention.title, mention.urlString(), image);
}

QList<NoteEditor::NoteMention> DataManager::noteMentions(const QString &query) const
{
    QList<NoteEditor::NoteMention> result;
    for (const Mention &mention : mentionCandidates(query) + memberMentionCandidates(query))
        result.append(noteMention(mention));
    return result;
}

std::optional<QUrl> DataManager::importNoteFile(const QUrl &fileUrl)
{
    const std::optional<QString> workspaceId = activeWorkspaceId();
    NoteFileService *files = noteFiles();
    if (!workspaceId || !files || !fileUrl.isLocalFile())
        return std::nullopt;
    const std::optional<Attachment> staged = files->stageFile(fileUrl.toLocalFile(), *workspaceId);
    if (!staged) {
        qCWarning(lcStore) << "a file for a note could not be staged";
        return std::nullopt;
    }
    return staged->url();
}

void DataManager::resolveNoteFile(const QUrl &url, const QString &name, std::function<void(const QUrl &)> completion,
                                  std::function<void(const RecordOperationError &)> failed)
{
    const auto fail = [failed](RecordOperationError error) {
        qCWarning(lcStore) << "a note's file is not available:" << error.message;
        if (failed)
            failed(error);
    };
    NoteFileService *files = noteFiles();
    if (!files)
        return fail({RecordOperationError::Code::notFound, tr("Files cannot be fetched here.")});
    const Attachment attachment(name, url);
    const QString local = files->localFilePath(attachment);
    if (!local.isEmpty() && QFileInfo(local).isFile()) {
        completion(QUrl::fromLocalFile(local));
        return;
    }
    files->downloadAttachment(attachment, this, [completion, fail](std::expected<QString, QString> path) {
        if (!path)
            return fail({RecordOperationError::Code::notFound, path.error()});
        completion(QUrl::fromLocalFile(*path));
    });
}

// --- note operations

void DataManager::createNote(const QString &text, List *list)
{
    const QString trimmed = text.trimmed();
    const qsizetype lineBreak = trimmed.indexOf(QLatin1Char('\n'));
    QString title = lineBreak < 0 ? trimmed : trimmed.left(lineBreak);
    const std::optional<QString> body =
        lineBreak < 0 ? std::nullopt : std::optional<QString>(trimmed.mid(lineBreak + 1));
    if (title.isEmpty())
        return;
    if (title.startsWith(QLatin1String("# ")))
        title = title.mid(2);
    NoteEditor::NoteStore *store = noteStore();
    if (!store) {
        qCWarning(lcStore) << "no note made: the note store is not set";
        return;
    }
    playSound(QStringLiteral("page_create"), 1, 5);
    const QUuid id = store->create(QStringLiteral("# ") + title + QLatin1Char('\n') + body.value_or(QString()));
    if (Note *note = findNote(id))
        note->setListId(list ? std::optional<QString>(list->id()) : std::nullopt);
}

void DataManager::deleteNotes(const QList<Note *> &notes)
{
    if (notes.isEmpty())
        return;
    const QHash<QString, Note *> before = m_notes;
    NoteEditor::NoteStore *store = noteStore();
    for (const Note *note : notes) {
        if (!note)
            continue;
        const std::optional<QUuid> id = NoteEditor::noteIdFromText(note->id());
        if (!id)
            continue;
        // The store removes the sub-pages too and drops the page's link from its parent.
        if (!store || !store->deleteNote(*id))
            removeNoteRecord(*id);
    }
    QList<Note *> removed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!m_notes.contains(it.key()))
            removed.append(it.value());
    }
    const QList<QPointer<Note>> kept(removed.begin(), removed.end());
    registerRecordUndo(
        [this, kept] {
            QList<Note *> alive;
            for (const QPointer<Note> &note : kept) {
                if (note)
                    alive.append(note.data());
            }
            restoreNotes(alive);
        },
        QStringLiteral("Delete Note(s)"));
}

void DataManager::restoreNotes(const QList<Note *> &notes)
{
    if (notes.isEmpty())
        return;
    QSet<QString> ids;
    for (Note *note : notes) {
        if (!note)
            continue;
        ids.insert(note->id());
        note->setDeletedAt(std::nullopt);
        if (!m_notes.contains(note->id())) {
            note->setParent(nullptr);
            addNote(std::unique_ptr<Note>(note));
        }
    }
    if (NoteEditor::NoteStore *store = noteStore())
        store->reload();
    QList<QPointer<Note>> top;
    for (Note *note : notes) {
        if (note && (!note->parentId() || !ids.contains(*note->parentId())))
            top.append(note);
    }
    registerRecordUndo(
        [this, top] {
            QList<Note *> alive;
            for (const QPointer<Note> &note : top) {
                if (note)
                    alive.append(note.data());
            }
            deleteNotes(alive);
        },
        QStringLiteral("Restore Note(s)"));
}

Note *DataManager::duplicateNote(Note &note, const std::optional<QUuid> &parentId)
{
    NoteEditor::NoteStore *store = noteStore();
    if (!store)
        return nullptr;
    const QString source = note.markdown();
    const QString sourceId = note.id();
    const QUuid copyId = store->create(source, parentId);
    QList<QPointer<Note>> children;
    for (Note *candidate : std::as_const(m_notes)) {
        if (candidate->parentId() == sourceId)
            children.append(candidate);
    }
    QString markdown = source;
    for (const QPointer<Note> &child : std::as_const(children)) {
        if (!child)
            continue;
        const std::optional<QUuid> childId = NoteEditor::noteIdFromText(child->id());
        if (!childId)
            continue;
        Note *copy = duplicateNote(*child, copyId);
        const std::optional<QUuid> copyChildId = copy ? NoteEditor::noteIdFromText(copy->id()) : std::nullopt;
        if (copyChildId)
            markdown.replace(canonicalText(*childId), canonicalText(*copyChildId), Qt::CaseInsensitive);
    }
    if (markdown != source)
        store->update(copyId, markdown);
    return findNote(copyId);
}

Note *DataManager::rootNoteRecord(const QUuid &id) const
{
    NoteEditor::NoteStore *store = noteStore();
    if (!store)
        return nullptr;
    const std::vector<NoteEditor::NoteSummary> path = store->path(id);
    return path.empty() ? nullptr : findNote(path.front().id());
}

List *DataManager::listOfNote(const QUuid &id) const
{
    const Note *root = rootNoteRecord(id);
    if (!root || !root->listId())
        return nullptr;
    List *list = m_lists.value(*root->listId());
    return list && !list->deletedAt() ? list : nullptr;
}

QList<Note *> DataManager::rootNotes() const
{
    QList<Note *> roots;
    for (Note *note : m_notes) {
        if (!note->parentId())
            roots.append(note);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Note *a, const Note *b) { return a->rank() < b->rank(); });
    return roots;
}

QList<DataManager::NoteGroup> DataManager::allNoteGroups() const
{
    QHash<QString, QList<Note *>> byList;
    QList<Note *> inbox;
    for (Note *note : rootNotes()) {
        if (note->listId())
            byList[*note->listId()].append(note);
        else
            inbox.append(note);
    }
    QList<NoteGroup> groups;
    if (!inbox.isEmpty())
        groups.append({ItemCollection::inbox(), inbox});
    for (List *list : lists()) {
        const auto found = byList.constFind(list->id());
        if (found != byList.cend())
            groups.append({ItemCollection::list(list), found.value()});
    }
    return groups;
}

QList<DataManager::NoteGroup> DataManager::noteGroups(const ItemCollection &collection) const
{
    const QList<NoteGroup> all = allNoteGroups();
    if (collection.kind() == ItemCollection::Kind::notes)
        return all;
    QList<NoteGroup> matching;
    for (const NoteGroup &group : all) {
        if (group.first == collection)
            matching.append(group);
    }
    return matching;
}

QList<NoteItem> DataManager::noteItems() const
{
    QList<NoteItem> items;
    NoteEditor::NoteStore *store = noteStore();
    if (!store)
        return items;
    for (const NoteEditor::NoteSummary &summary : store->allSummaries()) {
        std::optional<QString> parentTitle;
        if (summary.parentID()) {
            if (const auto parent = store->summary(*summary.parentID()))
                parentTitle = parent->title();
        }
        items.append(NoteItem::make(summary.id(), summary.title(), summary.text(), parentTitle));
    }
    return items;
}

PropertyPickerTarget DataManager::listPickerTarget(const QList<Note *> &notes, const QList<Task *> &tasks) const
{
    QSet<std::optional<QString>> listIds;
    for (const Note *note : notes)
        listIds.insert(note->listId());
    for (const Task *task : tasks)
        listIds.insert(task->list() ? std::optional<QString>(task->list()->id()) : std::nullopt);
    List *shared = nullptr;
    if (listIds.size() == 1 && *listIds.cbegin())
        shared = m_lists.value(**listIds.cbegin());
    return PropertyPickerTarget::selection(tasks, notes, shared);
}

// --- export

std::expected<QString, RecordOperationError> DataManager::exportNoteForQuickLook(const Note &note) const
{
    // The folder is named after the note: only a real id may name it, so nothing outside the
    // temporary folder is ever removed or written.
    const std::optional<QUuid> id = NoteEditor::noteIdFromText(note.id());
    if (!id)
        return std::unexpected(RecordOperationError{RecordOperationError::Code::invalidInput,
                                                    tr("The note's id \"%1\" is not a note id.").arg(note.id())});
    const QString folder = QDir(QDir::tempPath()).filePath(noteKey(*id));
    QString name = note.displayTitle();
    name.replace(QRegularExpression(QStringLiteral("[/:]")), QStringLiteral("-"));
    const QString package = QDir(folder).filePath(name + QStringLiteral(".vostrelnote"));
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(package))
        return std::unexpected(RecordOperationError{RecordOperationError::Code::fileSystem,
                                                    tr("Cannot make the folder %1.").arg(package)});

    // The note writer puts addresses in angle brackets ("![alt](<storage://...>)"); both forms
    // are images of the page.
    static const QRegularExpression image(
        QStringLiteral("!\\[([^\\]\\n]*)\\]\\(<?(storage:\\/\\/[^)\\s>]+)"));
    QString markdown = note.markdown();
    const QString original = markdown;
    NoteFileService *files = noteFiles();
    QHash<QString, QString> copies; // local file -> its name in the package
    QSet<QString> usedNames;
    QHash<QString, QString> replacements;
    for (auto it = image.globalMatch(original); files && it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString reference = match.captured(2);
        if (replacements.contains(reference))
            continue;
        const QUrl url(reference, QUrl::StrictMode);
        if (!url.isValid())
            continue;
        const QString local = files->localFilePath(Attachment(match.captured(1), url));
        const QFileInfo source(local);
        if (local.isEmpty() || !source.isFile())
            continue;
        QString fileName = copies.value(source.absoluteFilePath());
        if (fileName.isEmpty()) {
            // Two images may carry the same alt text and so the same local name: each copy
            // gets a name of its own, so that every link shows its own image.
            fileName = source.fileName();
            for (int n = 2; usedNames.contains(fileName); ++n) {
                const QString suffix = source.suffix();
                fileName = source.completeBaseName() + QStringLiteral(" %1").arg(n)
                           + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
            }
            usedNames.insert(fileName);
            copies.insert(source.absoluteFilePath(), fileName);
            const QString destination = QDir(package).filePath(fileName);
            if (!QFile::copy(source.absoluteFilePath(), destination))
                qCWarning(lcStore) << "an image of a note could not be copied into its package:" << fileName;
        }
        replacements.insert(reference, QUrl::fromLocalFile(QDir(package).filePath(fileName)).toString());
    }
    // Longer references first, so that one that begins another never cuts into it.
    QStringList references = replacements.keys();
    std::sort(references.begin(), references.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &reference : std::as_const(references))
        markdown.replace(reference, replacements.value(reference));

    QSaveFile text(QDir(package).filePath(QStringLiteral("text.md")));
    if (!text.open(QIODevice::WriteOnly) || text.write(markdown.toUtf8()) < 0 || !text.commit())
        return std::unexpected(RecordOperationError{RecordOperationError::Code::fileSystem,
                                                    tr("Cannot write the note into %1.").arg(package)});
    return package;
}

void DataManager::quickLookNotes(const QList<Note *> &notes, const Note &focused)
{
    QList<QUrl> packages;
    std::optional<QUrl> shown;
    const std::optional<QUuid> focusedId = NoteEditor::noteIdFromText(focused.id());
    for (const Note *note : notes) {
        if (!note)
            continue;
        const auto exported = exportNoteForQuickLook(*note);
        if (!exported) {
            qCWarning(lcStore) << "a note was left out of the preview:" << exported.error().message;
            continue;
        }
        const QUrl url = QUrl::fromLocalFile(*exported);
        packages.append(url);
        if (!shown && focusedId && QFileInfo(*exported).dir().dirName() == noteKey(*focusedId))
            shown = url;
    }
    if (shown && noteFiles())
        noteFiles()->quickLook(*shown, packages);
}

} // namespace Vostrel
