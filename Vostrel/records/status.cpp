#include "Vostrel/records/status.h"

#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/try.h"
#include "platform/uuid.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

namespace Vostrel {

namespace {

QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// The system's secondary label colour at half opacity.
QColor secondaryHalfColor()
{
    QColor color = QGuiApplication::palette().color(QPalette::PlaceholderText);
    color.setAlphaF(color.alphaF() * 0.5f);
    return color;
}

} // namespace

Status::Status(std::optional<QString> workspaceId, StatusCategory category, QString name,
               bool isDefault, QObject *parent)
    : QObject(parent)
    , m_id(Platform::newUuidString())
    , m_workspaceId(std::move(workspaceId))
    , m_category(category)
    , m_isDefault(isDefault)
    , m_name(std::move(name))
    , m_rank(generateRank(Platform::Date::now()))
{
}

Status::~Status()
{
    BatchSaveManager::shared().forget(this);
}

void Status::setId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    Q_EMIT idChanged();
}

void Status::setDeletedAt(const std::optional<Platform::Date> &deletedAt)
{
    assignField(this, m_deletedAt, deletedAt, &Status::deletedAtChanged, QStringLiteral("_deletedAt"));
}

void Status::setName(const QString &name)
{
    assignField(this, m_name, name, &Status::nameChanged, QStringLiteral("_name"));
}

void Status::setColor(const std::optional<ColorAsset> &color)
{
    assignField(this, m_color, color, &Status::colorChanged, QStringLiteral("_color"));
}

void Status::setRank(const QString &rank)
{
    assignField(this, m_rank, rank, &Status::rankChanged, QStringLiteral("_rank"));
}

QString Status::defaultName(StatusCategory category)
{
    switch (category) {
    case StatusCategory::notStarted:
        return QStringLiteral("To-Do");
    case StatusCategory::active:
        return QStringLiteral("In Progress");
    case StatusCategory::review:
        return QStringLiteral("In Review");
    case StatusCategory::done:
        return QStringLiteral("Completed");
    case StatusCategory::cancelled:
        return QStringLiteral("Cancelled");
    }
    return QString();
}

std::unique_ptr<Status> Status::makeDefault(StatusCategory category, const QString &workspaceId)
{
    auto status = std::make_unique<Status>(workspaceId, category, defaultName(category), true);
    status->setAutoSaveEnabled(false);
    // Derived from workspace and category so every device makes the same default.
    status->setId(Platform::uuidStringFromMD5(workspaceId + u':' + toString(category)));
    status->setRank(QStringLiteral("n"));
    status->setAutoSaveEnabled(true);
    return status;
}

bool Status::sortsBefore(const Status &a, const Status &b)
{
    const int categoryA = statusCategoryIndex(a.category());
    const int categoryB = statusCategoryIndex(b.category());
    if (categoryA != categoryB)
        return categoryA < categoryB;
    if (a.rank() != b.rank())
        return a.rank() < b.rank();
    return a.id() < b.id();
}

QColor Status::displayColor(const std::optional<ColorAsset> &color, const QColor &accentColor,
                            StatusCategory category)
{
    if (color)
        return Vostrel::color(*color);
    switch (category) {
    case StatusCategory::active:
        return Vostrel::color(ColorAsset::brightYellow);
    case StatusCategory::review:
        return Vostrel::color(ColorAsset::deepPeriwinkle);
    case StatusCategory::done:
        return accentColor;
    case StatusCategory::notStarted:
    case StatusCategory::cancelled:
        break;
    }
    return secondaryHalfColor();
}

QString Status::deletionBlockedMessage(qint64 taskCount)
{
    if (taskCount == 1)
        return QStringLiteral("1 task is in this status. Move it to another status first.");
    return QString::number(taskCount)
           + QStringLiteral(" tasks are in this status. Move them to another status first.");
}

QMap<QString, QVariantMap> Status::columnValues() const
{
    return {
        {QStringLiteral("workspaceId"), {{QStringLiteral("workspace_id"), optionalText(m_workspaceId)}}},
        {QStringLiteral("category"), {{QStringLiteral("category"), toString(m_category)}}},
        {QStringLiteral("isDefault"), {{QStringLiteral("is_default"), m_isDefault}}},
        {QStringLiteral("deletedAt"),
         {{QStringLiteral("deleted_at"), m_deletedAt ? QVariant(m_deletedAt->iso8601String()) : QVariant()}}},
        {QStringLiteral("name"), {{QStringLiteral("name"), m_name}}},
        {QStringLiteral("color"), {{QStringLiteral("color"), m_color ? QVariant(toString(*m_color)) : QVariant()}}},
        {QStringLiteral("rank"), {{QStringLiteral("rank"), m_rank}}},
    };
}

QList<RowWrite> Status::rowWrites(const ChangeSet &changed) const
{
    return {upsertRowWrite(QStringLiteral("statuses"), m_id, columnValues(), changed)};
}

std::expected<std::unique_ptr<Status>, Platform::RowError> Status::fromRow(const Platform::RowCursor &row)
{
    auto workspaceId = VTRY(row.getStringOptional(u"workspace_id"));
    const QString categoryText = VTRY(row.getString(u"category"));
    auto name = VTRY(row.getString(u"name"));
    const bool isDefault = VTRY(row.getBool(u"is_default"));
    const StatusCategory category = statusCategoryFromString(categoryText).value_or(StatusCategory::notStarted);

    auto status = std::make_unique<Status>(std::move(workspaceId), category, std::move(name), isDefault);
    status->setAutoSaveEnabled(false);
    status->setId(VTRY(row.getString(u"id")));
    const auto colorText = VTRY(row.getStringOptional(u"color"));
    status->setColor(colorText ? colorAssetFromString(*colorText) : std::nullopt);
    status->setRank(VTRY(row.getString(u"rank")));
    status->setAutoSaveEnabled(true);
    return status;
}

} // namespace Vostrel
