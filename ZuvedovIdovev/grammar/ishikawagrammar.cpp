#include "ZuvedovIdovev/grammar/ishikawagrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

namespace {

// A tab counts as four columns, a space as one.
qint64 indentation(QStringView line)
{
    qint64 indent = 0;
    for (QChar c : line) {
        if (c == u' ')
            indent += 1;
        else if (c == u'\t')
            indent += 4;
        else
            break;
    }
    return indent;
}

QString label(QStringView trimmedLine)
{
    if (trimmedLine.size() >= 2 && trimmedLine.startsWith(u'"') && trimmedLine.endsWith(u'"'))
        return trimmedLine.sliced(1, trimmedLine.size() - 2).toString();
    return trimmedLine.toString();
}

} // namespace

std::optional<IshikawaDiagram> parseIshikawa(QStringView body)
{
    IshikawaDiagram diagram;
    bool headerSeen = false;
    bool problemSeen = false;
    std::optional<qint64> causeIndent;
    std::optional<IshikawaDiagram::Cause> open;
    for (QStringView line : DiagramText::splitLines(body)) {
        const QStringView text = DiagramText::trimmed(line);
        if (text.isEmpty() || text.startsWith(u"%%"))
            continue;
        if (!headerSeen) {
            headerSeen = text.startsWith(u"ishikawa");
            continue;
        }
        if (!problemSeen) {
            diagram.problem = label(text);
            problemSeen = true;
            continue;
        }
        const qint64 indent = indentation(line);
        if (causeIndent && indent > *causeIndent) {
            open->subCauses.append(label(text));
            continue;
        }
        if (!causeIndent)
            causeIndent = indent;
        if (open)
            diagram.causes.append(std::move(*open));
        open = IshikawaDiagram::Cause{label(text), {}};
    }
    if (open)
        diagram.causes.append(std::move(*open));
    if (!problemSeen || diagram.causes.isEmpty())
        return std::nullopt;
    return diagram;
}

std::optional<MermaidDiagram> ishikawaGrammar(const GrammarInput &input)
{
    std::optional<IshikawaDiagram> diagram = parseIshikawa(input.bodyText);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::ishikawa, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
