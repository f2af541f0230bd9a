#include "Vostrel/navigation/propertypicker.h"

namespace Vostrel {

QString toString(PropertyPicker picker)
{
    switch (picker) {
    case PropertyPicker::list: return QStringLiteral("list");
    case PropertyPicker::date: return QStringLiteral("date");
    case PropertyPicker::deadline: return QStringLiteral("deadline");
    case PropertyPicker::duration: return QStringLiteral("duration");
    case PropertyPicker::recurrence: return QStringLiteral("recurrence");
    case PropertyPicker::location: return QStringLiteral("location");
    case PropertyPicker::priority: return QStringLiteral("priority");
    case PropertyPicker::member: return QStringLiteral("member");
    case PropertyPicker::status: return QStringLiteral("status");
    case PropertyPicker::note: return QStringLiteral("note");
    case PropertyPicker::focusItem: return QStringLiteral("focusItem");
    case PropertyPicker::start: return QStringLiteral("start");
    case PropertyPicker::end: return QStringLiteral("end");
    case PropertyPicker::startTime: return QStringLiteral("startTime");
    case PropertyPicker::endTime: return QStringLiteral("endTime");
    case PropertyPicker::alert: return QStringLiteral("alert");
    case PropertyPicker::calendar: return QStringLiteral("calendar");
    }
    return {};
}

std::optional<PropertyPicker> propertyPickerFromString(QStringView text)
{
    for (PropertyPicker picker : allPropertyPickers()) {
        if (toString(picker) == text)
            return picker;
    }
    return std::nullopt;
}

const QList<PropertyPicker> &allPropertyPickers()
{
    static const QList<PropertyPicker> pickers{
        PropertyPicker::list,      PropertyPicker::date,      PropertyPicker::deadline,  PropertyPicker::duration,
        PropertyPicker::recurrence, PropertyPicker::location, PropertyPicker::priority,  PropertyPicker::member,
        PropertyPicker::status,    PropertyPicker::note,      PropertyPicker::focusItem, PropertyPicker::start,
        PropertyPicker::end,       PropertyPicker::startTime, PropertyPicker::endTime,   PropertyPicker::alert,
        PropertyPicker::calendar};
    return pickers;
}

} // namespace Vostrel
