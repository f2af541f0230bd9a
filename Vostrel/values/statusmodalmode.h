#pragma once

#include "Vostrel/records/statuscategory.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace Vostrel {

class Status;

// How the status modal opens: creating a status in a category, or editing one.
struct StatusModalMode
{
    enum class Kind { create, edit };

    static StatusModalMode create(StatusCategory category);
    static StatusModalMode edit(Status *status);

    // "create-status-<category>" or "edit-status-<status id>".
    QString id() const;
    // By category or status id, never by reference.
    bool operator==(const StatusModalMode &other) const;

    Kind kind = Kind::create;
    // Only for create.
    StatusCategory category = StatusCategory::notStarted;
    // Only for edit.
    QPointer<Status> status;
};

} // namespace Vostrel
