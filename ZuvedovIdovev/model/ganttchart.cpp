#include "ZuvedovIdovev/model/ganttchart.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

namespace {

constexpr const char16_t *statusNames[] = {u"normal", u"active", u"done", u"critical"};

} // namespace

QString GanttChart::rawValue(Status status)
{
    return EnumText::text(statusNames, status);
}

std::optional<GanttChart::Status> GanttChart::statusFromText(QStringView text)
{
    return EnumText::fromText<Status>(statusNames, text);
}

size_t qHash(const GanttChart::Task &value, size_t seed)
{
    // The status is hashed by its text, so hashes do not depend on the order of the cases.
    return ModelHashing::fields(seed, value.id, value.label, value.section, value.start,
                                value.length, value.isMilestone,
                                GanttChart::rawValue(value.status));
}

size_t qHash(const GanttChart &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.tasks, value.sections);
}

} // namespace ZuvedovIdovev
