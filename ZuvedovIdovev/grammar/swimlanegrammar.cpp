#include "ZuvedovIdovev/grammar/swimlanegrammar.h"

#include "ZuvedovIdovev/parse/flowchartlinks.h"
#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

namespace {

struct Arrow
{
    QStringView text;
    bool dashed;
};

// Tried in this order; the first that occurs anywhere in the line is the line's arrow.
constexpr Arrow arrows[] = {{u"-.->", true}, {u"==>", false}, {u"-->", false}, {u"---", false}};

Flowchart::Direction direction(const QString &headerLine)
{
    const QList<QStringView> pieces = QStringView(headerLine).split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return Flowchart::Direction::leftRight;
    const QStringView piece = pieces.at(1) == u"TB" ? QStringView(u"TD") : pieces.at(1);
    return Flowchart::directionFromText(piece).value_or(Flowchart::Direction::leftRight);
}

std::optional<SwimlaneDiagram::Lane> lane(QStringView rest)
{
    const QStringView r = DiagramText::trimmed(rest);
    const qsizetype open = r.indexOf(u'[');
    const qsizetype close = r.lastIndexOf(u']');
    SwimlaneDiagram::Lane result;
    if (open >= 0 && close > open) {
        result.id = DiagramText::trimmed(r.first(open)).toString();
        QStringView label = r.sliced(open + 1, close - open - 1);
        while (label.startsWith(u'"'))
            label = label.sliced(1);
        while (label.endsWith(u'"'))
            label.chop(1);
        result.label = label.toString();
    } else {
        result.id = r.toString();
        result.label = result.id;
    }
    if (result.id.isEmpty())
        return std::nullopt;
    return result;
}

// The target text ends before the next arrow: a chain yields only its first edge.
QStringView beforeNextArrow(QStringView text)
{
    qsizetype end = text.size();
    for (const Arrow &arrow : arrows) {
        const qsizetype at = text.first(end).indexOf(arrow.text);
        if (at >= 0)
            end = at;
    }
    return DiagramText::trimmed(text.first(end));
}

} // namespace

std::optional<QString> addSwimlaneNode(QStringView token, const std::optional<QString> &currentLane,
                                       SwimlaneNodes &nodes,
                                       const QList<SwimlaneDiagram::Lane> &lanes)
{
    const std::optional<Flowchart::Node> read = parseNodeReference(token.toString());
    if (!read)
        return std::nullopt;
    const auto known = nodes.positions.constFind(read->id);
    if (known == nodes.positions.cend()) {
        const QString laneID = currentLane ? *currentLane
            : lanes.isEmpty()              ? QStringLiteral("lane0")
                                           : lanes.first().id;
        nodes.positions.insert(read->id, nodes.nodes.size());
        nodes.nodes.append(SwimlaneDiagram::Node{read->id, read->label, read->shape, laneID});
    } else if (read->label != read->id) {
        SwimlaneDiagram::Node &node = nodes.nodes[*known];
        node.label = read->label;
        node.shape = read->shape;
    }
    return read->id;
}

std::optional<SwimlaneDiagram> parseSwimlane(const QString &headerLine,
                                             const QList<QString> &lines)
{
    SwimlaneDiagram diagram;
    diagram.direction = direction(headerLine);
    SwimlaneNodes nodes;
    std::optional<QString> currentLane;
    for (const QString &line : lines) {
        if (line.startsWith(u"subgraph ")) {
            if (std::optional<SwimlaneDiagram::Lane> declared = lane(QStringView(line).sliced(9))) {
                currentLane = declared->id;
                diagram.lanes.append(std::move(*declared));
            }
            continue;
        }
        if (line == u"end") {
            currentLane.reset();
            continue;
        }
        if (line.startsWith(u"accTitle") || line.startsWith(u"accDescr"))
            continue;

        const Arrow *arrow = nullptr;
        qsizetype at = -1;
        for (const Arrow &candidate : arrows) {
            at = line.indexOf(candidate.text);
            if (at >= 0) {
                arrow = &candidate;
                break;
            }
        }
        if (arrow) {
            const QStringView source = DiagramText::trimmed(QStringView(line).first(at));
            const QStringView rest =
                DiagramText::trimmed(QStringView(line).sliced(at + arrow->text.size()));
            std::optional<QString> label;
            QStringView target = rest;
            if (rest.startsWith(u'|')) {
                const qsizetype bar = rest.indexOf(u'|', 1);
                if (bar > 0) {
                    label = rest.sliced(1, bar - 1).toString();
                    target = DiagramText::trimmed(rest.sliced(bar + 1));
                }
            }
            target = beforeNextArrow(target);
            const std::optional<QString> from = addSwimlaneNode(source, currentLane, nodes,
                                                                diagram.lanes);
            // The target is read only once the source has an id.
            const std::optional<QString> to =
                from ? addSwimlaneNode(target, currentLane, nodes, diagram.lanes) : std::nullopt;
            if (from && to) {
                diagram.edges.append(SwimlaneDiagram::Edge{*from, *to, label, arrow->dashed});
                continue;
            }
        }
        if (currentLane)
            addSwimlaneNode(line, currentLane, nodes, diagram.lanes);
    }
    if (diagram.lanes.isEmpty() || nodes.nodes.isEmpty())
        return std::nullopt;
    diagram.nodes = std::move(nodes.nodes);
    return diagram;
}

std::optional<MermaidDiagram> swimlaneGrammar(const GrammarInput &input)
{
    std::optional<SwimlaneDiagram> diagram = parseSwimlane(input.headerLine, input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::swimlane, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
