#pragma once

#include "platform/date.h"

#include <QtCore/QString>

#include <optional>

namespace NoteEditor {

// A note as read back from a note package: what the preview side's one-note storage serves.
// The title is empty; it comes from the Markdown's title line when that is read.
struct PackagedNote
{
    QString id;
    std::optional<QString> parentId;
    QString title;
    QString markdown;
    Platform::Date updatedAt;
};

} // namespace NoteEditor
