#include "Vostrel/values/listmodalmode.h"

#include "Vostrel/records/list.h"

namespace Vostrel {

QString ListModalMode::id() const
{
    if (kind == Kind::edit)
        return u"edit-" + (list ? list->id() : QString());
    return u"create-" + (list ? list->id() : QStringLiteral("root"));
}

bool ListModalMode::operator==(const ListModalMode &other) const
{
    const QString mine = list ? list->id() : QString();
    const QString theirs = other.list ? other.list->id() : QString();
    return kind == other.kind && mine == theirs;
}

} // namespace Vostrel
