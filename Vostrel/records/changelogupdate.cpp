#include "Vostrel/records/changelogupdate.h"

#include "Vostrel/records/valuecoding.h"
#include "platform/try.h"

#include <QtCore/QJsonObject>

namespace Vostrel {

std::expected<ChangelogUpdate, Platform::JsonError> ChangelogUpdate::fromJson(const QJsonValue &value,
                                                                              const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    ChangelogUpdate update;
    update.id = VTRY(ValueCoding::requiredString(object, u"id"));
    update.number = VTRY(ValueCoding::requiredInt64(object, u"number"));
    const QJsonValue date = object.value(u"date");
    if (date.isUndefined() || date.isNull())
        return std::unexpected(ValueCoding::keyNotFound(u"date"));
    update.date = VTRY(coder.decodeDate(date));
    update.body = VTRY(ValueCoding::requiredString(object, u"body"));
    update.version = VTRY(ValueCoding::optionalString(object, u"version"));
    return update;
}

} // namespace Vostrel
