#include "Vostrel/records/taskactivitystep.h"

#include "Vostrel/records/valuecoding.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>

namespace Vostrel {

QJsonValue TaskActivityStep::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("text"), m_text);
    object.insert(QStringLiteral("date"), coder.encodeDate(m_date));
    return object;
}

std::expected<TaskActivityStep, Platform::JsonError> TaskActivityStep::fromJson(const QJsonValue &value,
                                                                                const Platform::JsonCoder &coder)
{
    auto object = ValueCoding::object(value);
    if (!object)
        return std::unexpected(object.error());
    auto text = ValueCoding::requiredString(*object, u"text");
    if (!text)
        return std::unexpected(text.error());
    const QJsonValue dateValue = object->value(u"date");
    if (dateValue.isUndefined() || dateValue.isNull())
        return std::unexpected(ValueCoding::keyNotFound(u"date"));
    auto date = coder.decodeDate(dateValue);
    if (!date)
        return std::unexpected(date.error());
    return TaskActivityStep(*text, *date);
}

size_t qHash(const TaskActivityStep &step, size_t seed) noexcept
{
    return Platform::qHash(step.date(), qHashMulti(seed, step.text()));
}

} // namespace Vostrel
