#pragma once

#include "Vostrel/records/cover.h"
#include "Vostrel/store/autosaverecord.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/icon.h"
#include "platform/date.h"
#include "platform/jsoncoder.h"
#include "platform/rowcursor.h"

#include <QtGui/QColor>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace Vostrel {

class ListSection;

// A task list of a workspace. One object per id, owned by the data manager's cache; views,
// pickers and agents hold that same object. A changed saved property queues itself with the
// batch save manager while autoSaveEnabled() is on.
class List : public QObject, public AutoSaveRecord
{
    Q_OBJECT
public:
    // The values a new list starts with; everything not named keeps its initial value.
    struct Init
    {
        QString id{};                        // empty: a new random id
        QString title{};
        std::optional<QString> notes{};
        std::optional<Cover> cover{};
        std::optional<Icon> icon{};
        ColorAsset color = ColorAsset::primary;
        std::optional<QString> createdBy{};
        std::optional<QString> workspaceId{};
        QString rank{};
        List *parentList = nullptr;
    };

    // Type identifier of a dragged or copied list.
    static const QString transferTypeIdentifier; // "com.brenvik.Vostrel.List"
    // User-settings key prefix of a collapsed sidebar row; the list id follows it.
    static const QString collapsedKeyPrefix;     // "collapsedList."

    // Constructing queues no save; the creator saves a new list explicitly.
    explicit List(QObject *parent = nullptr);
    explicit List(const Init &init, QObject *parent = nullptr);
    ~List() override;


    QString id() const override { return m_id; }
    Platform::Date createdAt() const { return m_createdAt; }
    void setCreatedAt(const Platform::Date &createdAt);
    std::optional<QString> createdBy() const { return m_createdBy; }
    void setCreatedBy(const std::optional<QString> &createdBy);
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    std::optional<Platform::Date> deletedAt() const { return m_deletedAt; }
    void setDeletedAt(const std::optional<Platform::Date> &deletedAt);
    std::optional<Platform::Date> archivedAt() const { return m_archivedAt; }
    void setArchivedAt(const std::optional<Platform::Date> &archivedAt);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    std::optional<QString> notes() const { return m_notes; }
    void setNotes(const std::optional<QString> &notes);
    ColorAsset color() const { return m_color; }
    void setColor(ColorAsset color);
    std::optional<Cover> cover() const { return m_cover; }
    void setCover(const std::optional<Cover> &cover);
    QString rank() const { return m_rank; }
    void setRank(const QString &rank);
    bool showInAnalytics() const { return m_showInAnalytics; }
    void setShowInAnalytics(bool showInAnalytics);
    // Per user and machine, kept in the user settings, never in the row.
    bool isRowExpanded() const { return m_isRowExpanded; }
    void setIsRowExpanded(bool expanded);
    std::optional<Icon> icon() const { return m_icon; }
    void setIcon(const std::optional<Icon> &icon);
    std::optional<QString> parentId() const { return m_parentId; }
    // Does not touch parentList(); the data manager relinks parents after loads.
    void setParentId(const std::optional<QString> &parentId);

    // The list's sections that are not deleted, in rank order. The list owns them: sections
    // given to setSections() are adopted, and held sections left out are deleted.
    QList<ListSection *> sections() const { return m_sections; }
    void setSections(const QList<ListSection *> &sections);

    // The resolved parent (runtime only; owned by the cache). Assigning it sets parentId().
    List *parentList() const { return m_parentList; }
    void setParentList(List *parentList);

    // title(), or "New List" for an untitled list.
    QString displayTitle() const;

    // Takes over the stored values of a fresh copy of this list read from the database;
    // id, isRowExpanded, sections and parentList stay. Queues nothing.
    void updateValues(const List &other);

    // Row values grouped by property name.
    QMap<QString, QVariantMap> columnValues() const;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

    // One row of the workspace's lists query (lists.* plus a JSON "sections" column). A
    // section object that does not decode is skipped and logged; the list is still read.
    // The list belongs to the calling thread; a reader off the GUI thread hands it over with
    // moveToThread (its sections follow as children).
    static std::expected<std::unique_ptr<List>, Platform::RowError> fromRow(const Platform::RowCursor &row);
    // Every readable row of a lists query; an unreadable row is skipped and logged.
    static std::vector<std::unique_ptr<List>> fromRows(const QList<Platform::RowCursor> &rows);

    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    // A detached list decoded from JSON; decoding queues nothing.
    static std::expected<std::unique_ptr<List>, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                             const Platform::JsonCoder &coder);

    // The drag-and-drop / pasteboard payload (JSON with dates as seconds since 2001).
    QByteArray transferPayload() const;
    // A dropped or pasted list. When the cache holds a list with that id, the result is the
    // live record; otherwise a detached copy whose saving is off, so a payload from another
    // process never writes a row.
    struct Transfer
    {
        QPointer<List> live;
        std::unique_ptr<List> detached;
        List *list() const { return live ? live.data() : detached.get(); }
    };
    using LiveLookup = std::function<List *(const QString &id)>;
    static std::expected<Transfer, Platform::JsonError> fromTransferPayload(const QByteArray &payload,
                                                                           const LiveLookup &lookup);

    // Answers as an entry of the searchable pickers.
    static QString pickerTitle();    // "List"
    static Icon pickerIcon();        // symbol "ryx.doc.text"
    QString pickerEntryTitle() const { return m_title; }
    std::optional<QString> pickerSubtitle() const { return std::nullopt; }
    std::optional<Icon> pickerEntryIcon() const { return m_icon; }
    QString selectedTitle() const { return displayTitle(); }
    std::optional<Icon> selectedIcon() const; // icon(), or the default list icon
    std::optional<QColor> tint() const;

    bool operator==(const List &other) const { return m_id == other.m_id; }

Q_SIGNALS:
    void createdAtChanged();
    void createdByChanged();
    void workspaceIdChanged();
    void deletedAtChanged();
    void archivedAtChanged();
    void titleChanged();
    void notesChanged();
    void colorChanged();
    void coverChanged();
    void rankChanged();
    void showInAnalyticsChanged();
    void isRowExpandedChanged();
    void iconChanged();
    void parentIdChanged();
    void sectionsChanged();
    void parentListChanged();

private:
    void readCollapsedState();

    QString m_id;
    Platform::Date m_createdAt;
    std::optional<QString> m_createdBy;
    std::optional<QString> m_workspaceId;
    std::optional<Platform::Date> m_deletedAt;
    std::optional<Platform::Date> m_archivedAt;
    QString m_title;
    std::optional<QString> m_notes;
    ColorAsset m_color = ColorAsset::primary;
    std::optional<Cover> m_cover;
    QString m_rank;
    bool m_showInAnalytics = true;
    bool m_isRowExpanded = true;
    std::optional<Icon> m_icon;
    std::optional<QString> m_parentId;
    QList<ListSection *> m_sections;
    QPointer<List> m_parentList;
};

size_t qHash(const List &list, size_t seed = 0) noexcept;

} // namespace Vostrel
