#pragma once

#include "platform/date.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>

namespace Vostrel {

// One progress line of an agent's work on a task.
class TaskActivityStep
{
public:
    TaskActivityStep() = default;
    TaskActivityStep(QString text, Platform::Date date) : m_text(std::move(text)), m_date(date) {}

    QString text() const { return m_text; }
    Platform::Date date() const { return m_date; }

    // {"text", "date"}, both required.
    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    static std::expected<TaskActivityStep, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                         const Platform::JsonCoder &coder);

    bool operator==(const TaskActivityStep &) const = default;

private:
    QString m_text;
    Platform::Date m_date;
};

size_t qHash(const TaskActivityStep &step, size_t seed = 0) noexcept;

} // namespace Vostrel
