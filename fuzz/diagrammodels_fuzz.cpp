#include "ZuvedovIdovev/alttext/mermaidalttext.h"
#include "ZuvedovIdovev/model/gitgraph.h"
#include "ZuvedovIdovev/model/packetdiagram.h"
#include "ZuvedovIdovev/model/quadrantchart.h"
#include "ZuvedovIdovev/model/radarchart.h"
#include "ZuvedovIdovev/model/sankeydiagram.h"
#include "ZuvedovIdovev/model/userjourney.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QString>

#include <cstddef>
#include <cstdint>

namespace {

using namespace ZuvedovIdovev;

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// The promises the chart grammars make about every model they return.
void checkModel(const MermaidDiagram &diagram)
{
    if (const auto *packet = diagram.model<PacketDiagram>()) {
        check(!packet->fields.isEmpty());
        for (const auto &field : packet->fields)
            check(field.startBit >= 0 && field.startBit <= field.endBit && !field.label.isEmpty());
    }
    if (const auto *quadrant = diagram.model<QuadrantChart>()) {
        check(quadrant->quadrants.size() == 4 && !quadrant->points.isEmpty());
        for (const auto &point : quadrant->points)
            check(point.x >= 0 && point.x <= 1 && point.y >= 0 && point.y <= 1);
    }
    if (const auto *journey = diagram.model<UserJourney>()) {
        for (const auto &task : journey->tasks)
            check(task.score >= 1 && task.score <= 5);
    }
    if (const auto *radar = diagram.model<RadarChart>()) {
        check(radar->ticks >= 1 && radar->ticks <= 100);
        for (const auto &curve : radar->curves) {
            check(curve.values.size() == radar->axes.size());
            for (double value : curve.values)
                check(value <= radar->maxValue);
        }
    }
    if (const auto *sankey = diagram.model<SankeyDiagram>()) {
        for (const auto &link : sankey->links)
            check(link.value > 0 && link.value <= 1e12 && sankey->nodes.contains(link.source)
                  && sankey->nodes.contains(link.target));
    }
    if (const auto *graph = diagram.model<GitGraph>()) {
        for (qsizetype i = 0; i < graph->commits.size(); ++i) {
            check(graph->branches.contains(graph->commits.at(i).branch));
            for (qint64 parent : graph->commits.at(i).parents)
                check(parent >= 0 && parent < i);
        }
    }
}

const char *const headers[] = {
    "pie\n",     "packet-beta\n", "quadrantChart\n", "timeline\n", "journey\n",
    "kanban\n",  "mindmap\n",     "xychart-beta\n",  "sankey-beta\n", "radar-beta\n",
    "gitGraph\n", "treemap-beta\n", "gantt\n", "venn-beta\n", "cynefin\n", "ishikawa\n",
    "eventmodeling\n", "swimlane\n", "wardley-beta\n", "treeView-beta\n", "requirementDiagram\n",
    "zenuml\n", "C4Context\n", "architecture-beta\n", "block-beta\n",
};

} // namespace

// The first byte picks a chart kind, the rest is its body: nothing may crash or hang, and every
// model returned keeps its invariants and parses the same way twice.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char *header = headers[data[0] % (sizeof headers / sizeof *headers)];
    const QString text = QString::fromUtf8(header)
        + QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const auto diagram = MermaidParser::parse(text);
    if (!diagram)
        return 0;
    checkModel(*diagram);
    check(!MermaidAltText::describe(*diagram).isEmpty());
    const auto again = MermaidParser::parse(text);
    check(again && qHash(*again) == qHash(*diagram));
    return 0;
}
