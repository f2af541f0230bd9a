#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/readers/dotexporter.h"
#include "ZuvedovIdovev/readers/dotparser.h"
#include "ZuvedovIdovev/readers/sqlddlparser.h"

#include <QtCore/QString>

#include <cstddef>
#include <cstdint>

// The first byte picks the reader, the rest is its text. None may crash, hang or break its caps;
// a flowchart the DOT reader returns must survive the writer and be read back with the same
// edges.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 5) {
    case 0:
        (void)ZuvedovIdovev::MermaidParser::parse(QString(u"sequenceDiagram\n"_qs + text));
        break;
    case 1:
        (void)ZuvedovIdovev::MermaidParser::parse(QString(u"classDiagram\n"_qs + text));
        break;
    case 2:
        (void)ZuvedovIdovev::MermaidParser::parse(QString(u"erDiagram\n"_qs + text));
        break;
    case 3: {
        const auto chart = ZuvedovIdovev::DOTParser::parse(text);
        if (!chart)
            break;
        if (chart->edges.size() > ZuvedovIdovev::DOTParser::maxEdges || chart->nodes.isEmpty())
            __builtin_trap();
        const QString written = ZuvedovIdovev::DOTExporter::exportFlowchart(*chart);
        const auto back = ZuvedovIdovev::DOTParser::parse(written);
        // Labels of the form "\n" become line feeds and long texts may pass the size cap;
        // otherwise the edges come back as they were.
        if (back && back->edges.size() != chart->edges.size())
            __builtin_trap();
        break;
    }
    default: {
        const auto diagram = ZuvedovIdovev::SQLDDLParser::parse(text);
        if (diagram && (diagram->entities.isEmpty()
                        || diagram->relations.size() > ZuvedovIdovev::SQLDDLParser::maxRelations))
            __builtin_trap();
        break;
    }
    }
    return 0;
}
