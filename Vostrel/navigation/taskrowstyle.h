#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace Platform {
class Settings;
}

namespace Vostrel {

// How a completed task's row looks.
enum class TaskRowCompletedStyle { strikethrough, dimmed, plain };

// The interaction state in which a task row is drawn; draggingPreview is the row drawn as
// the drag image.
enum class TaskRowState { none, hovered, selected, dragged, draggingPreview };

// What a task row shows and how it draws a completed task.
struct TaskRowDisplayOptions
{
    bool showDateTag = false;
    bool showListTag = false;
    bool showsDivider = false;
    TaskRowCompletedStyle completedStyle = TaskRowCompletedStyle::strikethrough;

    bool operator==(const TaskRowDisplayOptions &) const = default;
};

// Whether task rows are laid out inline or stacked. The raw value is the case name.
enum class TaskRowStyle { inline_, stacked };

// The settings key that keeps the chosen style as its raw value.
inline const QString taskRowStyleSettingsKey = QStringLiteral("taskRowStyle");

const QList<TaskRowStyle> &allTaskRowStyles();
QString toString(TaskRowStyle style); // "inline" or "stacked"
// Exact, case-sensitive match of the raw value; anything else gives none.
std::optional<TaskRowStyle> taskRowStyleFromString(QStringView text);

// The style kept in `settings`; none when nothing, or no raw value of a style, is kept.
std::optional<TaskRowStyle> storedTaskRowStyle(const Platform::Settings &settings);
void storeTaskRowStyle(Platform::Settings &settings, TaskRowStyle style);

inline size_t qHash(TaskRowStyle style, size_t seed = 0) noexcept
{
    return ::qHash(toString(style), seed);
}

} // namespace Vostrel
