#include "Vostrel/calendar/datachangelist.h"

#include "Vostrel/records/list.h"

namespace Vostrel {

DataChangeList DataChangeList::fromList(const List &list)
{
    return DataChangeList{list.title(), list.color(), list.icon(), list.cover(), list.parentList()};
}

} // namespace Vostrel
