#pragma once

#include "Vostrel/records/statuscategory.h"
#include "Vostrel/store/autosaverecord.h"
#include "Vostrel/values/colorasset.h"
#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QObject>
#include <QtGui/QColor>

#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

// A named, coloured, ranked step that tasks of a workspace move through. One object per id,
// owned by the data manager's cache. Edits of the saved properties queue a save of the
// changed column while autoSaveEnabled() is on.
class Status : public QObject, public AutoSaveRecord
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString rank READ rank WRITE setRank NOTIFY rankChanged)

public:
    // A fresh status: random lower-case id, no deletion time, no colour, rank from now.
    Status(std::optional<QString> workspaceId, StatusCategory category, QString name,
           bool isDefault, QObject *parent = nullptr);
    ~Status() override;


    QString id() const override { return m_id; }
    void setId(const QString &id); // never saves

    std::optional<QString> workspaceId() const { return m_workspaceId; }
    StatusCategory category() const { return m_category; }
    bool isDefault() const { return m_isDefault; }

    std::optional<Platform::Date> deletedAt() const { return m_deletedAt; }
    void setDeletedAt(const std::optional<Platform::Date> &deletedAt);
    QString name() const { return m_name; }
    void setName(const QString &name);
    // nullopt: drawn in the category's colour.
    std::optional<ColorAsset> color() const { return m_color; }
    void setColor(const std::optional<ColorAsset> &color);
    QString rank() const { return m_rank; }
    void setRank(const QString &rank);

    bool isClosed() const { return Vostrel::isClosed(m_category); }

    // The default status of `category` for a workspace: the same id on every device,
    // rank "n", nothing queued.
    static std::unique_ptr<Status> makeDefault(StatusCategory category, const QString &workspaceId);
    // The name a default status of `category` gets ("To-Do", "In Progress", ...).
    static QString defaultName(StatusCategory category);

    // Listing order: category, then rank, then id.
    static bool sortsBefore(const Status &a, const Status &b);
    static QColor displayColor(const std::optional<ColorAsset> &color, const QColor &accentColor,
                               StatusCategory category);
    static QString deletionBlockedMessage(qint64 taskCount);

    // Column values of the "statuses" row by change name.
    QMap<QString, QVariantMap> columnValues() const;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

    // A status from its row; the first failing column read is the error. Saves nothing.
    static std::expected<std::unique_ptr<Status>, Platform::RowError> fromRow(const Platform::RowCursor &row);

Q_SIGNALS:
    void idChanged();
    void deletedAtChanged();
    void nameChanged();
    void colorChanged();
    void rankChanged();

private:

    QString m_id;
    std::optional<QString> m_workspaceId;
    StatusCategory m_category;
    bool m_isDefault;
    std::optional<Platform::Date> m_deletedAt;
    QString m_name;
    std::optional<ColorAsset> m_color;
    QString m_rank;
};

// Statuses are the same status when their ids are equal.
inline bool operator==(const Status &a, const Status &b) { return a.id() == b.id(); }
inline size_t qHash(const Status &status, size_t seed = 0) noexcept { return qHash(status.id(), seed); }

} // namespace Vostrel
