#include "Vostrel/records/list.h"

#include "Vostrel/records/listsection.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/jsoncolumn.h"
#include "Vostrel/store/rowmapping.h"
#include "Vostrel/values/rank.h"
#include "platform/settings.h"
#include "platform/try.h"
#include "platform/uuid.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>

namespace Vostrel {

namespace {

Q_LOGGING_CATEGORY(lcLists, "vostrel.records.lists")

using Platform::JsonError;

JsonError keyNotFound(const QString &key)
{
    return {QStringLiteral("No value associated with key \"%1\".").arg(key)};
}

JsonError typeMismatch(const QString &key, const char *expected)
{
    return {QStringLiteral("Expected to decode %1 for key \"%2\".").arg(QLatin1String(expected), key)};
}

std::expected<QJsonValue, JsonError> required(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(keyNotFound(key));
    return value;
}

std::expected<QString, JsonError> requiredString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = VTRY(required(object, key));
    if (!value.isString())
        return std::unexpected(typeMismatch(key, "String"));
    return value.toString();
}

std::expected<std::optional<QString>, JsonError> optionalString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>{};
    if (!value.isString())
        return std::unexpected(typeMismatch(key, "String"));
    return std::optional<QString>(value.toString());
}

std::expected<std::optional<Platform::Date>, JsonError> optionalDate(const QJsonObject &object, const QString &key,
                                                                     const Platform::JsonCoder &coder)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<Platform::Date>{};
    return std::optional<Platform::Date>(VTRY(coder.decodeDate(value)));
}

template<typename T>
std::expected<std::optional<T>, JsonError> optionalCodable(const QJsonObject &object, const QString &key,
                                                           const Platform::JsonCoder &coder)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<T>{};
    return std::optional<T>(VTRY(T::fromJson(value, coder)));
}

QVariant textOrNull(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

QVariant dateOrNull(const std::optional<Platform::Date> &date)
{
    return date ? QVariant(date->iso8601String()) : QVariant();
}

template<typename T>
void putOptionalJSON(QVariantMap &columns, const QString &column, const std::optional<T> &value)
{
    if (value)
        putJSONColumn(columns, column, jsonColumnText(*value));
    else
        putJSONColumn(columns, column, std::nullopt);
}

// A section object that does not decode is left out (and logged) so that one bad section
// never hides its list.
QList<ListSection *> readSections(const QJsonValue &array, const QString &listId, QObject *owner)
{
    QList<ListSection *> sections;
    const QJsonArray elements = array.toArray();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        auto section = ListSection::fromJson(elements.at(i), Platform::JsonCoder::row());
        if (!section) {
            qCWarning(lcLists) << "skipping unreadable section" << i << "of list" << listId << ":"
                               << section.error().message;
            continue;
        }
        (*section)->setParent(owner);
        sections.append(section->release());
    }
    return sections;
}

} // namespace

const QString List::transferTypeIdentifier = QStringLiteral("com.brenvik.Vostrel.List");
const QString List::collapsedKeyPrefix = QStringLiteral("collapsedList.");

List::List(QObject *parent)
    : List(Init{}, parent)
{
}

List::List(const Init &init, QObject *parent)
    : QObject(parent)
    , m_createdAt(Platform::Date::now())
{
    setAutoSaveEnabled(false);
    m_id = init.id.isEmpty() ? Platform::newUuidString() : init.id;
    setParentList(init.parentList);
    setTitle(init.title);
    setNotes(init.notes);
    setCover(init.cover);
    setIcon(init.icon);
    setColor(init.color);
    setCreatedBy(init.createdBy);
    setWorkspaceId(init.workspaceId);
    setRank(init.rank);
    setAutoSaveEnabled(true);
}

List::~List()
{
    BatchSaveManager::shared().forget(this);
}

void List::setCreatedAt(const Platform::Date &createdAt)
{
    if (m_createdAt == createdAt)
        return;
    m_createdAt = createdAt;
    Q_EMIT createdAtChanged();
}

void List::setCreatedBy(const std::optional<QString> &createdBy)
{
    if (m_createdBy == createdBy)
        return;
    m_createdBy = createdBy;
    Q_EMIT createdByChanged();
}

void List::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    if (m_workspaceId == workspaceId)
        return;
    m_workspaceId = workspaceId;
    Q_EMIT workspaceIdChanged();
}

void List::setDeletedAt(const std::optional<Platform::Date> &deletedAt)
{
    assignField(this, m_deletedAt, deletedAt, &List::deletedAtChanged, QStringLiteral("_deletedAt"));
}

void List::setArchivedAt(const std::optional<Platform::Date> &archivedAt)
{
    assignField(this, m_archivedAt, archivedAt, &List::archivedAtChanged, QStringLiteral("_archivedAt"));
}

void List::setTitle(const QString &title)
{
    assignField(this, m_title, title, &List::titleChanged, QStringLiteral("_title"));
}

void List::setNotes(const std::optional<QString> &notes)
{
    assignField(this, m_notes, notes, &List::notesChanged, QStringLiteral("_notes"));
}

void List::setColor(ColorAsset color)
{
    assignField(this, m_color, color, &List::colorChanged, QStringLiteral("_color"));
}

void List::setCover(const std::optional<Cover> &cover)
{
    assignField(this, m_cover, cover, &List::coverChanged, QStringLiteral("_cover"));
}

void List::setRank(const QString &rank)
{
    assignField(this, m_rank, rank, &List::rankChanged, QStringLiteral("_rank"));
}

void List::setShowInAnalytics(bool showInAnalytics)
{
    assignField(this, m_showInAnalytics, showInAnalytics, &List::showInAnalyticsChanged,
                QStringLiteral("_showInAnalytics"));
}

void List::setIsRowExpanded(bool expanded)
{
    if (m_isRowExpanded == expanded)
        return;
    m_isRowExpanded = expanded;
    Q_EMIT isRowExpandedChanged();
    if (!autoSaveEnabled())
        return;
    const QString key = collapsedKeyPrefix + m_id;
    if (expanded)
        Platform::Settings::standard().remove(key);
    else
        Platform::Settings::standard().setValue(key, true);
}

void List::readCollapsedState()
{
    // A list is expanded unless it was collapsed on this machine.
    setIsRowExpanded(!Platform::Settings::standard().value(collapsedKeyPrefix + m_id).toBool(false));
}

void List::setIcon(const std::optional<Icon> &icon)
{
    assignField(this, m_icon, icon, &List::iconChanged, QStringLiteral("_icon"));
}

void List::setParentId(const std::optional<QString> &parentId)
{
    assignField(this, m_parentId, parentId, &List::parentIdChanged, QStringLiteral("_parentId"));
}

void List::setSections(const QList<ListSection *> &sections)
{
    bool equal = sections.size() == m_sections.size();
    for (qsizetype i = 0; equal && i < sections.size(); ++i)
        equal = sections.at(i)->id() == m_sections.at(i)->id();

    const QList<ListSection *> released = equal ? sections : m_sections;
    if (!equal) {
        m_sections = sections;
        for (ListSection *section : std::as_const(m_sections))
            section->setParent(this);
    }
    // Dropped sections, and given objects that an equal assignment did not take, are ours
    // to release; deleted later so that a view handling the change still sees them.
    for (ListSection *section : released) {
        if (m_sections.contains(section) || (section->parent() && section->parent() != this))
            continue;
        section->setParent(nullptr);
        section->deleteLater();
    }
    if (!equal)
        Q_EMIT sectionsChanged();
}

void List::setParentList(List *parentList)
{
    const bool equal = (m_parentList == nullptr && parentList == nullptr)
                       || (m_parentList && parentList && m_parentList->id() == parentList->id());
    m_parentList = parentList;
    if (!equal)
        Q_EMIT parentListChanged();
    setParentId(parentList ? std::optional<QString>(parentList->id()) : std::nullopt);
}

QString List::displayTitle() const
{
    return m_title.isEmpty() ? QStringLiteral("New List") : m_title;
}

void List::updateValues(const List &other)
{
    const bool autoSave = autoSaveEnabled();
    setAutoSaveEnabled(false);
    setCreatedAt(other.createdAt());
    setTitle(other.title());
    setNotes(other.notes());
    setColor(other.color());
    setCover(other.cover());
    setRank(other.rank());
    setShowInAnalytics(other.showInAnalytics());
    setIcon(other.icon());
    setParentId(other.parentId());
    setCreatedBy(other.createdBy());
    setWorkspaceId(other.workspaceId());
    setDeletedAt(other.deletedAt());
    setArchivedAt(other.archivedAt());
    setAutoSaveEnabled(autoSave);
}

QMap<QString, QVariantMap> List::columnValues() const
{
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("createdAt"), {{QStringLiteral("created_at"), m_createdAt.iso8601String()}});
    columns.insert(QStringLiteral("createdBy"), {{QStringLiteral("created_by"), textOrNull(m_createdBy)}});
    columns.insert(QStringLiteral("workspaceId"), {{QStringLiteral("workspace_id"), textOrNull(m_workspaceId)}});
    columns.insert(QStringLiteral("deletedAt"), {{QStringLiteral("deleted_at"), dateOrNull(m_deletedAt)}});
    columns.insert(QStringLiteral("archivedAt"), {{QStringLiteral("archived_at"), dateOrNull(m_archivedAt)}});
    columns.insert(QStringLiteral("parentId"), {{QStringLiteral("parent_id"), textOrNull(m_parentId)}});
    columns.insert(QStringLiteral("title"), {{QStringLiteral("title"), m_title}});
    columns.insert(QStringLiteral("notes"), {{QStringLiteral("notes"), textOrNull(m_notes)}});
    columns.insert(QStringLiteral("color"), {{QStringLiteral("color"), toString(m_color)}});
    QVariantMap icon;
    putOptionalJSON(icon, QStringLiteral("icon"), m_icon);
    columns.insert(QStringLiteral("icon"), icon);
    QVariantMap cover;
    putOptionalJSON(cover, QStringLiteral("cover"), m_cover);
    columns.insert(QStringLiteral("cover"), cover);
    columns.insert(QStringLiteral("rank"), {{QStringLiteral("rank"), m_rank}});
    columns.insert(QStringLiteral("showInAnalytics"), {{QStringLiteral("show_in_analytics"), m_showInAnalytics}});
    return columns;
}

QList<RowWrite> List::rowWrites(const ChangeSet &changed) const
{
    return {upsertRowWrite(QStringLiteral("lists"), m_id, columnValues(), changed)};
}

std::expected<std::unique_ptr<List>, Platform::RowError> List::fromRow(const Platform::RowCursor &row)
{
    const Platform::Date createdAt = VTRY(row.getDate(u"created_at"));
    const QString id = VTRY(row.getString(u"id"));
    std::optional<QString> rank = VTRY(row.getStringOptional(u"rank"));

    auto list = std::make_unique<List>(Init{.id = id, .rank = rank ? *rank : generateRank(createdAt)});
    list->setAutoSaveEnabled(false);
    list->setCreatedAt(createdAt);
    list->setCreatedBy(VTRY(row.getStringOptional(u"created_by")));
    list->setWorkspaceId(VTRY(row.getStringOptional(u"workspace_id")));
    list->setDeletedAt(VTRY(row.getDateOptional(u"deleted_at")));
    list->setArchivedAt(VTRY(row.getDateOptional(u"archived_at")));
    list->setParentId(VTRY(row.getStringOptional(u"parent_id")));
    list->setTitle(VTRY(row.getString(u"title")));
    list->setNotes(VTRY(row.getStringOptional(u"notes")));
    const QString color = VTRY(row.getString(u"color"));
    list->setColor(colorAssetFromString(color).value_or(ColorAsset::primary));
    list->setIcon(VTRY(row.getJSONOptional<Icon>(u"icon")));
    list->setCover(VTRY(row.getJSONOptional<Cover>(u"cover")));
    const QJsonValue sections = VTRY(row.getJSONValue(u"sections"));
    if (!sections.isArray())
        return std::unexpected(Platform::RowError{QStringLiteral("sections"), QStringLiteral("Expected an array of sections.")});
    list->setSections(readSections(sections, id, list.get()));
    list->setShowInAnalytics(VTRY(row.getBool(u"show_in_analytics")));
    list->readCollapsedState();
    list->setAutoSaveEnabled(true);
    return list;
}

std::vector<std::unique_ptr<List>> List::fromRows(const QList<Platform::RowCursor> &rows)
{
    // mapRows keeps values in a QList, which cannot hold move-only pointers.
    const QList<List *> read = mapRows(
        rows,
        [](const Platform::RowCursor &row) -> std::expected<List *, Platform::RowError> {
            auto list = fromRow(row);
            if (!list)
                return std::unexpected(list.error());
            return list->release();
        },
        QStringLiteral("lists"));
    std::vector<std::unique_ptr<List>> lists;
    lists.reserve(read.size());
    for (List *list : read)
        lists.emplace_back(list);
    return lists;
}

QJsonValue List::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), m_id);
    object.insert(QStringLiteral("createdAt"), coder.encodeDate(m_createdAt));
    object.insert(QStringLiteral("title"), m_title);
    if (m_notes)
        object.insert(QStringLiteral("notes"), *m_notes);
    object.insert(QStringLiteral("color"), toString(m_color));
    if (m_cover)
        object.insert(QStringLiteral("cover"), m_cover->toJson(coder));
    object.insert(QStringLiteral("rank"), m_rank);
    object.insert(QStringLiteral("showInAnalytics"), m_showInAnalytics);
    if (m_icon)
        object.insert(QStringLiteral("icon"), m_icon->toJson(coder));
    if (m_parentId)
        object.insert(QStringLiteral("parentId"), *m_parentId);
    if (m_createdBy)
        object.insert(QStringLiteral("createdBy"), *m_createdBy);
    if (m_workspaceId)
        object.insert(QStringLiteral("workspaceId"), *m_workspaceId);
    object.insert(QStringLiteral("deletedAt"), m_deletedAt ? coder.encodeDate(*m_deletedAt) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("archivedAt"), m_archivedAt ? coder.encodeDate(*m_archivedAt) : QJsonValue(QJsonValue::Null));
    return object;
}

std::expected<std::unique_ptr<List>, JsonError> List::fromJson(const QJsonValue &value, const Platform::JsonCoder &coder)
{
    if (!value.isObject())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode a list object.")});
    const QJsonObject object = value.toObject();

    const QString id = VTRY(requiredString(object, QStringLiteral("id")));
    const Platform::Date createdAt = VTRY(coder.decodeDate(VTRY(required(object, QStringLiteral("createdAt")))));
    const QString title = VTRY(requiredString(object, QStringLiteral("title")));
    const QString colorText = VTRY(requiredString(object, QStringLiteral("color")));
    const std::optional<ColorAsset> color = colorAssetFromString(colorText);
    if (!color)
        return std::unexpected(JsonError{QStringLiteral("Cannot initialize ColorAsset from invalid String value %1").arg(colorText)});
    const QJsonValue showInAnalytics = VTRY(required(object, QStringLiteral("showInAnalytics")));
    if (!showInAnalytics.isBool())
        return std::unexpected(typeMismatch(QStringLiteral("showInAnalytics"), "Bool"));

    auto notes = VTRY(optionalString(object, QStringLiteral("notes")));
    auto cover = VTRY(optionalCodable<Cover>(object, QStringLiteral("cover"), coder));
    auto rank = VTRY(optionalString(object, QStringLiteral("rank")));
    auto icon = VTRY(optionalCodable<Icon>(object, QStringLiteral("icon"), coder));
    auto parentId = VTRY(optionalString(object, QStringLiteral("parentId")));
    auto createdBy = VTRY(optionalString(object, QStringLiteral("createdBy")));
    auto workspaceId = VTRY(optionalString(object, QStringLiteral("workspaceId")));
    auto deletedAt = VTRY(optionalDate(object, QStringLiteral("deletedAt"), coder));
    auto archivedAt = VTRY(optionalDate(object, QStringLiteral("archivedAt"), coder));

    auto list = std::make_unique<List>(Init{.id = id});
    list->setAutoSaveEnabled(false);
    list->setCreatedAt(createdAt);
    list->setTitle(title);
    list->setColor(*color);
    list->setShowInAnalytics(showInAnalytics.toBool());
    list->setNotes(notes);
    list->setCover(cover);
    list->setRank(rank ? *rank : generateRank(createdAt));
    list->readCollapsedState();
    list->setIcon(icon);
    list->setParentId(parentId);
    list->setCreatedBy(createdBy);
    list->setWorkspaceId(workspaceId);
    list->setDeletedAt(deletedAt);
    list->setArchivedAt(archivedAt);
    list->setAutoSaveEnabled(true);
    return list;
}

QByteArray List::transferPayload() const
{
    return QJsonDocument(toJson(Platform::JsonCoder::pasteboard()).toObject()).toJson(QJsonDocument::Compact);
}

std::expected<List::Transfer, JsonError> List::fromTransferPayload(const QByteArray &payload, const LiveLookup &lookup)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(JsonError{parseError.errorString()});
    auto decoded = fromJson(document.object(), Platform::JsonCoder::pasteboard());
    if (!decoded)
        return std::unexpected(decoded.error());
    Transfer transfer;
    if (lookup) {
        if (List *live = lookup((*decoded)->id())) {
            transfer.live = live;
            return transfer;
        }
    }
    // Not a record of ours: editing the copy must never write a row.
    (*decoded)->setAutoSaveEnabled(false);
    transfer.detached = std::move(*decoded);
    return transfer;
}

QString List::pickerTitle()
{
    return QStringLiteral("List");
}

Icon List::pickerIcon()
{
    return Icon::symbol(QStringLiteral("ryx.doc.text"));
}

std::optional<Icon> List::selectedIcon() const
{
    if (m_icon)
        return m_icon;
    return Icon::symbol(QStringLiteral("ryx.checklist.fill"));
}

std::optional<QColor> List::tint() const
{
    return Vostrel::color(m_color);
}

size_t qHash(const List &list, size_t seed) noexcept
{
    return qHash(list.id(), seed);
}

} // namespace Vostrel
