#include "Vostrel/navigation/taskrowstyle.h"

#include "platform/settings.h"

namespace Vostrel {

const QList<TaskRowStyle> &allTaskRowStyles()
{
    static const QList<TaskRowStyle> styles{TaskRowStyle::inline_, TaskRowStyle::stacked};
    return styles;
}

QString toString(TaskRowStyle style)
{
    switch (style) {
    case TaskRowStyle::inline_:
        return QStringLiteral("inline");
    case TaskRowStyle::stacked:
        return QStringLiteral("stacked");
    }
    return {};
}

std::optional<TaskRowStyle> taskRowStyleFromString(QStringView text)
{
    for (TaskRowStyle style : allTaskRowStyles()) {
        if (toString(style) == text)
            return style;
    }
    return std::nullopt;
}

std::optional<TaskRowStyle> storedTaskRowStyle(const Platform::Settings &settings)
{
    const QJsonValue value = settings.value(taskRowStyleSettingsKey);
    if (!value.isString())
        return std::nullopt;
    return taskRowStyleFromString(value.toString());
}

void storeTaskRowStyle(Platform::Settings &settings, TaskRowStyle style)
{
    settings.setValue(taskRowStyleSettingsKey, toString(style));
}

} // namespace Vostrel
