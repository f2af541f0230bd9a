#pragma once

#include "Vostrel/records/statuscategory.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// A user event on a task (created, status changed). Such entries arrive only through sync;
// the application reads them and never writes them.
class TaskUserActivity
{
public:
    enum class Event { created, statusChanged };

    TaskUserActivity() = default;
    explicit TaskUserActivity(Event event, std::optional<StatusCategory> statusCategory = std::nullopt)
        : m_event(event), m_statusCategory(statusCategory)
    {
    }

    Event event() const { return m_event; }
    std::optional<StatusCategory> statusCategory() const { return m_statusCategory; }

    // {"event"} required, {"statusCategory"} optional; unknown keys are ignored.
    static std::expected<TaskUserActivity, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                         const Platform::JsonCoder &coder);

    bool operator==(const TaskUserActivity &) const = default;

private:
    Event m_event = Event::created;
    std::optional<StatusCategory> m_statusCategory;
};

QString toString(TaskUserActivity::Event event);
std::optional<TaskUserActivity::Event> taskUserActivityEventFromString(QStringView text);

size_t qHash(const TaskUserActivity &activity, size_t seed = 0) noexcept;

} // namespace Vostrel
