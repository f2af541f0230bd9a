#pragma once

#include <QtCore/QString>

#include <optional>

namespace Platform {
class UndoManager;
}

namespace Vostrel {

// Names the undo step that the caller has just registered on `manager`, in the user's
// language ("Delete Task(s)"); none sets the empty name. Without a manager nothing happens.
void setUndoActionName(const std::optional<QString> &name, Platform::UndoManager *manager);

} // namespace Vostrel
