#pragma once

#include "NoteEditor/notemodel.h"
#include "Vostrel/store/autosaverecord.h"
#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QObject>

#include <expected>
#include <memory>
#include <optional>

class QMimeData;

namespace Vostrel {

// A page of Markdown with a title, optionally a sub-page of another note and filed in a
// list. One object per id, owned by the data manager's cache; the note editor edits it
// through NoteEditor::NoteModel, so edits there queue saves exactly like direct edits.
class Note : public QObject, public AutoSaveRecord, public NoteEditor::NoteModel
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    Q_PROPERTY(QString rank READ rank WRITE setRank NOTIFY rankChanged)

public:
    // A fresh note: random lower-case id, updated now, rank from now, no list. Queues nothing.
    Note(std::optional<QString> workspaceId, std::optional<QString> parentId, QString title,
         QString markdown, QObject *parent = nullptr);
    ~Note() override;


    QString id() const override { return m_id; }
    void setId(const QString &id); // never saves
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    Platform::Date updatedAt() const override { return m_updatedAt; }
    void setUpdatedAt(const Platform::Date &updatedAt) override; // never saves
    std::optional<Platform::Date> deletedAt() const { return m_deletedAt; }
    void setDeletedAt(const std::optional<Platform::Date> &deletedAt);
    std::optional<QString> parentId() const override { return m_parentId; }
    void setParentId(const std::optional<QString> &parentId) override;
    std::optional<QString> listId() const { return m_listId; }
    void setListId(const std::optional<QString> &listId);
    QString title() const override { return m_title; }
    void setTitle(const QString &title) override;
    QString markdown() const override { return m_markdown; }
    void setMarkdown(const QString &markdown) override;
    QString rank() const { return m_rank; }
    void setRank(const QString &rank);

    // The title, or "Untitled" when it is empty.
    QString displayTitle() const;

    // Copies a fresh copy's values into this cached note without queuing a save; id,
    // workspace and deletion time stay.
    void updateValues(const Note &other);

    // Column values of the "notes" row by change name.
    QMap<QString, QVariantMap> columnValues() const;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

    // A note from its row; the first failing column read is the error. Saves nothing.
    static std::expected<std::unique_ptr<Note>, Platform::RowError> fromRow(const Platform::RowCursor &row);

Q_SIGNALS:
    void idChanged();
    void updatedAtChanged();
    void deletedAtChanged();
    void parentIdChanged();
    void listIdChanged();
    void titleChanged();
    void markdownChanged();
    void rankChanged();

private:

    QString m_id;
    std::optional<QString> m_workspaceId;
    Platform::Date m_updatedAt;
    std::optional<Platform::Date> m_deletedAt;
    std::optional<QString> m_parentId;
    std::optional<QString> m_listId;
    QString m_title;
    QString m_markdown;
    QString m_rank;
};

inline bool operator==(const Note &a, const Note &b) { return a.id() == b.id(); }
inline size_t qHash(const Note &note, size_t seed = 0) noexcept { return qHash(note.id(), seed); }

// The content type under which notes are dragged and pasted: "com.brenvik.Vostrel.Note".
const QString &noteTransferTypeIdentifier();
// The pasteboard form of a dragged note: its id as text under the note type and its title
// (as typed) as plain text. The caller owns the result.
QMimeData *makeNoteMimeData(const Note &note);
// The id of a dragged note, when `data` carries one.
std::optional<QString> noteIdFromMimeData(const QMimeData &data);

} // namespace Vostrel
