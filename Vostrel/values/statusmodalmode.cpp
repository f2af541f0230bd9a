#include "Vostrel/values/statusmodalmode.h"

#include "Vostrel/records/status.h"

namespace Vostrel {

namespace {
QString statusModalStatusId(const Status *status)
{
    return status ? status->id() : QString();
}
} // namespace

StatusModalMode StatusModalMode::create(StatusCategory category)
{
    return {Kind::create, category, nullptr};
}

StatusModalMode StatusModalMode::edit(Status *status)
{
    return {Kind::edit, StatusCategory::notStarted, status};
}

QString StatusModalMode::id() const
{
    if (kind == Kind::create)
        return u"create-status-" + toString(category);
    return u"edit-status-" + statusModalStatusId(status.data());
}

bool StatusModalMode::operator==(const StatusModalMode &other) const
{
    if (kind != other.kind)
        return false;
    return kind == Kind::create ? category == other.category
                                : statusModalStatusId(status.data()) == statusModalStatusId(other.status.data());
}

} // namespace Vostrel
