#pragma once

#include "Vostrel/store/autosaverecord.h"
#include "platform/date.h"
#include "platform/jsoncoder.h"

#include <QtCore/QObject>

#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

class List;

// A titled, ranked group of tasks inside one list. Held and owned by its List; it never moves
// to another list. Written to `list_sections` through the batch save manager, read back only
// inside its list's row.
class ListSection : public QObject, public AutoSaveRecord
{
    Q_OBJECT
public:
    // A new section of `list` with a fresh id and the rank of the current time. Queues
    // nothing; the caller places it among the list's sections and saves it.
    ListSection(const List &list, const QString &title, QObject *parent = nullptr);
    ~ListSection() override;


    QString id() const override { return m_id; }
    QString listId() const { return m_listId; }
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    std::optional<Platform::Date> deletedAt() const { return m_deletedAt; }
    void setDeletedAt(const std::optional<Platform::Date> &deletedAt);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString rank() const { return m_rank; }
    void setRank(const QString &rank);

    QMap<QString, QVariantMap> columnValues() const;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

    // An object of the lists query's "sections" array: "id", "listId", "title" and "rank"
    // required, "workspaceId" optional. Decoding queues nothing.
    static std::expected<std::unique_ptr<ListSection>, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                                    const Platform::JsonCoder &coder);

    bool operator==(const ListSection &other) const { return m_id == other.m_id; }

Q_SIGNALS:
    void deletedAtChanged();
    void titleChanged();
    void rankChanged();

private:
    ListSection(QString id, QString listId, std::optional<QString> workspaceId, QString title, QString rank);

    QString m_id;
    QString m_listId;
    std::optional<QString> m_workspaceId;
    std::optional<Platform::Date> m_deletedAt;
    QString m_title;
    QString m_rank;
};

} // namespace Vostrel
