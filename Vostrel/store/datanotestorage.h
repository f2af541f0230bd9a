#pragma once

#include "NoteEditor/store/notestorage.h"

#include <QtCore/QPointer>

namespace Vostrel {

class DataManager;

// The note editor's storage over the data manager's note cache: every requirement is one of
// the data manager's note operations. A file that cannot be fetched is answered with an empty
// URL. The data manager must outlive it. Main thread only.
class DataNoteStorage : public NoteEditor::NoteStorage
{
public:
    explicit DataNoteStorage(DataManager &dataManager) : m_dataManager(dataManager) {}

    QList<NoteEditor::NoteModel *> notes() const override;
    NoteEditor::NoteModel *note(const QUuid &id) const override;
    NoteEditor::NoteModel *makeNote(const QUuid &id) override;
    void deleteNote(const QUuid &id) override;
    std::optional<QUuid> createPage(const QString &title, const std::optional<QString> &markdown,
                                    const std::optional<QUuid> &parentId) override;
    QList<NoteEditor::NoteMention> mentionCandidates(const QString &query) override;
    std::optional<QUrl> importFile(const QUrl &fileUrl) override;
    void quickLook(const QUrl &url, const QList<QUrl> &urls) override;
    void resolveFile(const QUrl &url, const QString &name, std::function<void(const QUrl &)> completion) override;

private:
    DataManager &m_dataManager;
};

} // namespace Vostrel
