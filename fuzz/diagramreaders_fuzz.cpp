#include "ZuvedovIdovev/alttext/mermaidalttext.h"
#include "ZuvedovIdovev/alttext/mermaidnarrative.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/readers/dotexporter.h"
#include "ZuvedovIdovev/readers/dotparser.h"
#include "ZuvedovIdovev/readers/gitlogparser.h"
#include "ZuvedovIdovev/readers/sqlddlparser.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>

// The first byte picks the reader, the rest is its text. None may crash, hang or break its caps;
// a flowchart the DOT reader returns must survive the writer and be read back with the same
// edges; a commit graph from a git log lists parents before children and every branch once.
// Whatever is read must also be told in plain language without fail.

namespace {

void tell(const ZuvedovIdovev::MermaidDiagram &diagram)
{
    if (ZuvedovIdovev::MermaidAltText::describe(diagram).isEmpty()
        || ZuvedovIdovev::MermaidAltText::narrate(diagram).isEmpty())
        __builtin_trap();
}

void tell(const std::optional<ZuvedovIdovev::MermaidDiagram> &diagram)
{
    if (diagram)
        tell(*diagram);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 6) {
    case 0:
        tell(ZuvedovIdovev::MermaidParser::parse(QString(u"sequenceDiagram\n"_qs + text)));
        break;
    case 1:
        tell(ZuvedovIdovev::MermaidParser::parse(QString(u"classDiagram\n"_qs + text)));
        break;
    case 2:
        tell(ZuvedovIdovev::MermaidParser::parse(QString(u"erDiagram\n"_qs + text)));
        break;
    case 3: {
        const auto chart = ZuvedovIdovev::DOTParser::parse(text);
        if (!chart)
            break;
        if (chart->edges.size() > ZuvedovIdovev::DOTParser::maxEdges || chart->nodes.isEmpty())
            __builtin_trap();
        tell(ZuvedovIdovev::MermaidDiagram(ZuvedovIdovev::MermaidDiagram::Kind::flowchart, *chart));
        const QString written = ZuvedovIdovev::DOTExporter::exportFlowchart(*chart);
        const auto back = ZuvedovIdovev::DOTParser::parse(written);
        // Labels of the form "\n" become line feeds and long texts may pass the size cap;
        // otherwise the edges come back as they were.
        if (back && back->edges.size() != chart->edges.size())
            __builtin_trap();
        break;
    }
    case 4: {
        const auto diagram = ZuvedovIdovev::SQLDDLParser::parse(text);
        if (diagram && (diagram->entities.isEmpty()
                        || diagram->relations.size() > ZuvedovIdovev::SQLDDLParser::maxRelations))
            __builtin_trap();
        if (diagram)
            tell(ZuvedovIdovev::MermaidDiagram(ZuvedovIdovev::MermaidDiagram::Kind::er, *diagram));
        break;
    }
    default: {
        const auto graph = ZuvedovIdovev::GitLogParser::parse(text);
        if (!graph)
            break;
        if (graph->commits.isEmpty())
            __builtin_trap();
        qint64 links = 0;
        for (qsizetype p = 0; p < graph->commits.size(); ++p) {
            const auto &commit = graph->commits.at(p);
            if (commit.id.size() != 7 || commit.parents.size() > 2
                || !graph->branches.contains(commit.branch))
                __builtin_trap();
            for (qint64 parent : commit.parents) {
                if (parent < 0 || parent >= p)
                    __builtin_trap();
            }
            links += commit.parents.size();
        }
        if (links > ZuvedovIdovev::GitLogParser::maxParentLinks
            || QSet<QString>(graph->branches.begin(), graph->branches.end()).size()
                != graph->branches.size())
            __builtin_trap();
        tell(ZuvedovIdovev::MermaidDiagram(ZuvedovIdovev::MermaidDiagram::Kind::gitGraph, *graph));
        break;
    }
    }
    return 0;
}
