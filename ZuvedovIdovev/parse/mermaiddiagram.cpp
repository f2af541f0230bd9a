#include "ZuvedovIdovev/parse/mermaiddiagram.h"

namespace ZuvedovIdovev {

QString MermaidDiagram::typeName(Kind kind)
{
    static const char16_t *const names[] = {
        u"flowchart",  u"sequence",  u"pie chart",      u"class",           u"entity relationship",
        u"state",      u"gantt",     u"timeline",       u"mind map",        u"user journey",
        u"quadrant chart", u"packet", u"xy chart",      u"kanban",          u"radar chart",
        u"treemap",    u"treeView",  u"venn",           u"cynefin",         u"wardley",
        u"ishikawa",   u"eventmodeling", u"swimlane",   u"git graph",       u"sankey",
        u"requirement", u"zenuml sequence", u"C4",      u"architecture",    u"block",
    };
    return QString::fromUtf16(names[static_cast<int>(kind)]);
}

std::optional<QString> MermaidDiagram::titleText() const
{
    switch (m_kind) {
    case Kind::pie: case Kind::gantt: case Kind::timeline: case Kind::journey:
    case Kind::quadrant: case Kind::packet: case Kind::xychart: case Kind::radar:
    case Kind::cynefin: case Kind::wardley: case Kind::zenuml: case Kind::c4:
        return m_model->title();
    default:
        return std::nullopt;
    }
}

} // namespace ZuvedovIdovev
