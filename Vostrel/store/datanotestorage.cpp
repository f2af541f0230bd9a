#include "Vostrel/store/datanotestorage.h"

#include "Vostrel/records/note.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/notefileservice.h"

namespace Vostrel {

QList<NoteEditor::NoteModel *> DataNoteStorage::notes() const
{
    QList<NoteEditor::NoteModel *> models;
    for (Note *note : m_dataManager.allNotes())
        models.append(note);
    return models;
}

NoteEditor::NoteModel *DataNoteStorage::note(const QUuid &id) const
{
    return m_dataManager.findNote(id);
}

NoteEditor::NoteModel *DataNoteStorage::makeNote(const QUuid &id)
{
    return m_dataManager.makeNoteRecord(id);
}

void DataNoteStorage::deleteNote(const QUuid &id)
{
    m_dataManager.removeNoteRecord(id);
}

std::optional<QUuid> DataNoteStorage::createPage(const QString &title, const std::optional<QString> &markdown,
                                                 const std::optional<QUuid> &parentId)
{
    return m_dataManager.createSubpage(title, markdown, parentId);
}

QList<NoteEditor::NoteMention> DataNoteStorage::mentionCandidates(const QString &query)
{
    return m_dataManager.noteMentions(query);
}

std::optional<QUrl> DataNoteStorage::importFile(const QUrl &fileUrl)
{
    return m_dataManager.importNoteFile(fileUrl);
}

void DataNoteStorage::quickLook(const QUrl &url, const QList<QUrl> &urls)
{
    if (NoteFileService *files = m_dataManager.noteFiles())
        files->quickLook(url, urls);
}

void DataNoteStorage::resolveFile(const QUrl &url, const QString &name, std::function<void(const QUrl &)> completion)
{
    // The editor waits for an answer: a file that cannot be had is answered with no file.
    m_dataManager.resolveNoteFile(url, name, completion,
                                  [completion](const RecordOperationError &) { completion(QUrl()); });
}

} // namespace Vostrel
