#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

// Which property a property picker edits.
enum class PropertyPicker {
    list,
    date,
    deadline,
    duration,
    recurrence,
    location,
    priority,
    member,
    status,
    note,
    focusItem,
    start,
    end,
    startTime,
    endTime,
    alert,
    calendar,
};

QString toString(PropertyPicker picker);
// Raw values are the case names, matched exactly (case-sensitive).
std::optional<PropertyPicker> propertyPickerFromString(QStringView text);
// Every picker in declaration order.
const QList<PropertyPicker> &allPropertyPickers();

inline size_t qHash(PropertyPicker picker, size_t seed = 0) noexcept
{
    return qHash(toString(picker), seed);
}

} // namespace Vostrel
