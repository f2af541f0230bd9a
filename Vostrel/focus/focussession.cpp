#include "Vostrel/focus/focussession.h"

#include "Vostrel/focus/focussegment.h"
#include "platform/try.h"
#include "platform/uuid.h"

#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

#include <algorithm>

namespace Vostrel {

namespace {

template<typename T, typename Signal>
void assign(FocusSession *session, T &field, const T &value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(session->*signal)();
}

} // namespace

FocusSession::FocusSession(const QString &id, QObject *parent)
    : QObject(parent), m_id(id.isEmpty() ? Platform::newUuidString() : id)
{
}

FocusSession::~FocusSession() = default;

void FocusSession::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    assign(this, m_workspaceId, workspaceId, &FocusSession::workspaceIdChanged);
}

void FocusSession::setUserId(const std::optional<QString> &userId)
{
    assign(this, m_userId, userId, &FocusSession::userIdChanged);
}

void FocusSession::setCreatedAt(const std::optional<Platform::Date> &createdAt)
{
    assign(this, m_createdAt, createdAt, &FocusSession::createdAtChanged);
}

void FocusSession::setUpdatedAt(const std::optional<Platform::Date> &updatedAt)
{
    assign(this, m_updatedAt, updatedAt, &FocusSession::updatedAtChanged);
}

void FocusSession::setStartedAt(const std::optional<Platform::Date> &startedAt)
{
    assign(this, m_startedAt, startedAt, &FocusSession::startedAtChanged);
}

void FocusSession::setTimerSeconds(const std::optional<qint64> &timerSeconds)
{
    assign(this, m_timerSeconds, timerSeconds, &FocusSession::timerSecondsChanged);
}

void FocusSession::setStartedByDevice(const std::optional<QString> &device)
{
    assign(this, m_startedByDevice, device, &FocusSession::startedByDeviceChanged);
}

QList<FocusSegment *> FocusSession::segments() const
{
    // A segment deleted elsewhere drops out instead of dangling.
    QList<FocusSegment *> alive;
    alive.reserve(m_segments.size());
    for (const QPointer<FocusSegment> &segment : m_segments) {
        if (segment)
            alive.append(segment.data());
    }
    return alive;
}

void FocusSession::setSegments(const QList<FocusSegment *> &segments)
{
    if (this->segments() == segments)
        return;
    m_segments.clear();
    for (FocusSegment *segment : segments) {
        if (segment)
            m_segments.append(segment);
    }
    Q_EMIT segmentsChanged();
}

bool FocusSession::isPaused() const
{
    const QList<FocusSegment *> all = segments();
    return all.isEmpty() || all.last()->completedAt().has_value();
}

std::optional<FocusItem> FocusSession::focusedItem() const
{
    const QList<FocusSegment *> all = segments();
    if (all.isEmpty())
        return std::nullopt;
    return all.last()->focusedItem();
}

void FocusSession::setTick(int tick)
{
    assign(this, m_tick, tick, &FocusSession::tickChanged);
}

qint64 FocusSession::focusedSeconds(const Platform::Date &now) const
{
    qint64 total = 0;
    for (const FocusSegment *segment : segments())
        total += segment->durationInSeconds(now);
    return total;
}

Platform::Date FocusSession::timerEndDate(const FocusSegment &segment, const Platform::Date &now) const
{
    if (!m_timerSeconds)
        return now;
    qint64 used = 0;
    for (const FocusSegment *other : segments()) {
        if (other->id() != segment.id() && other->completedAt())
            used += other->durationInSeconds(now);
    }
    const qint64 remaining = std::max<qint64>(0, *m_timerSeconds - used);
    const Platform::Date reached = segment.createdAt().addingSeconds(double(remaining));
    return reached < now ? reached : now;
}

QJsonValue FocusSession::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object{{QStringLiteral("id"), m_id},
                       {QStringLiteral("createdAt"), coder.encodeDate(m_startedAt.value_or(m_createdAt.value_or(Platform::Date::now())))}};
    if (m_timerSeconds)
        object.insert(QStringLiteral("timerSeconds"), double(*m_timerSeconds));
    if (m_userId)
        object.insert(QStringLiteral("createdBy"), *m_userId);
    if (m_workspaceId)
        object.insert(QStringLiteral("workspaceId"), *m_workspaceId);
    if (m_startedByDevice)
        object.insert(QStringLiteral("createdByDevice"), *m_startedByDevice);
    return object;
}

std::expected<std::unique_ptr<FocusSession>, Platform::JsonError> FocusSession::fromJson(const QJsonValue &value,
                                                                                         const Platform::JsonCoder &coder)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("A focus session is a JSON object.")});
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    auto session = std::make_unique<FocusSession>(
        id.isString() ? id.toString() : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    Platform::Date createdAt = Platform::Date::now();
    if (const QJsonValue date = object.value(QStringLiteral("createdAt")); !date.isUndefined() && !date.isNull()) {
        const std::expected<Platform::Date, Platform::JsonError> decoded = coder.decodeDate(date);
        if (!decoded)
            return std::unexpected(decoded.error());
        createdAt = *decoded;
    }
    session->m_createdAt = createdAt;
    session->m_startedAt = createdAt;
    if (const QJsonValue timer = object.value(QStringLiteral("timerSeconds")); timer.isDouble())
        session->m_timerSeconds = qint64(timer.toDouble());
    if (const QJsonValue user = object.value(QStringLiteral("createdBy")); user.isString())
        session->m_userId = user.toString();
    if (const QJsonValue workspace = object.value(QStringLiteral("workspaceId")); workspace.isString())
        session->m_workspaceId = workspace.toString();
    if (const QJsonValue device = object.value(QStringLiteral("createdByDevice")); device.isString())
        session->m_startedByDevice = device.toString();
    return session;
}

std::expected<std::unique_ptr<FocusSession>, Platform::RowError> FocusSession::fromRow(const Platform::RowCursor &row)
{
    const QString id = VTRY(row.getString(u"id"));
    if (id.isEmpty())
        return std::unexpected(Platform::RowError{QStringLiteral("id"), QStringLiteral("The id is empty.")});
    auto session = std::make_unique<FocusSession>(id);
    session->m_workspaceId = VTRY(row.getStringOptional(u"workspace_id"));
    session->m_userId = VTRY(row.getStringOptional(u"user_id"));
    session->m_createdAt = VTRY(row.getDateOptional(u"created_at"));
    session->m_updatedAt = VTRY(row.getDateOptional(u"updated_at"));
    session->m_startedAt = VTRY(row.getDateOptional(u"started_at"));
    session->m_timerSeconds = VTRY(row.getInt64Optional(u"timer_seconds"));
    session->m_startedByDevice = VTRY(row.getStringOptional(u"started_by_device"));
    return session;
}

} // namespace Vostrel
