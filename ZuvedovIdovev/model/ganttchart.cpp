#include "ZuvedovIdovev/model/ganttchart.h"

#include "ZuvedovIdovev/model/enumtext.h"
#include "ZuvedovIdovev/model/modelequality.h"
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

bool operator==(const GanttChart::Task &a, const GanttChart::Task &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.label, v.section, v.start, v.length, v.isMilestone, v.status);
    });
}

size_t qHash(const GanttChart::Task &value, size_t seed)
{
    // The status is hashed by its text, so hashes do not depend on the order of the cases.
    return ModelHashing::fields(seed, value.id, value.label, value.section, value.start,
                                value.length, value.isMilestone,
                                GanttChart::rawValue(value.status));
}

bool operator==(const GanttChart &a, const GanttChart &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.tasks, v.sections);
    });
}

size_t qHash(const GanttChart &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.tasks, value.sections);
}

} // namespace ZuvedovIdovev
