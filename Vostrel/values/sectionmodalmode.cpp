#include "Vostrel/values/sectionmodalmode.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"

namespace Vostrel {

namespace {
QString sectionModalRecordId(const List *list)
{
    return list ? list->id() : QString();
}

QString sectionModalRecordId(const ListSection *section)
{
    return section ? section->id() : QString();
}
} // namespace

SectionModalMode SectionModalMode::create(List *list)
{
    return {Kind::create, list, nullptr};
}

SectionModalMode SectionModalMode::edit(ListSection *section, List *list)
{
    return {Kind::edit, list, section};
}

QString SectionModalMode::id() const
{
    if (kind == Kind::create)
        return u"create-section-" + sectionModalRecordId(list.data());
    return u"edit-section-" + sectionModalRecordId(section.data());
}

bool SectionModalMode::operator==(const SectionModalMode &other) const
{
    if (kind != other.kind || sectionModalRecordId(list.data()) != sectionModalRecordId(other.list.data()))
        return false;
    return kind == Kind::create || sectionModalRecordId(section.data()) == sectionModalRecordId(other.section.data());
}

} // namespace Vostrel
