#include "ZuvedovIdovev/parse/stategrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>

namespace ZuvedovIdovev::MermaidParser {

namespace {

using Node = StateDiagram::Node;
using Kind = StateDiagram::Kind;

bool isStateName(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); i += DiagramText::codePointLength(text, i)) {
        if (!DiagramText::isIdCharacter(DiagramText::codePointAt(text, i)))
            return false;
    }
    return true;
}

bool isDirectionLine(QStringView line)
{
    return DiagramText::startsWithWord(line, u"direction");
}

bool isNoteLine(QStringView line)
{
    return DiagramText::startsWithWord(line, u"note") || DiagramText::startsWithWord(line, u"Note");
}

bool opensComposite(QStringView line)
{
    return line.startsWith(u"state ") && line.endsWith(u'{');
}

QStringView trimQuotes(QStringView text)
{
    while (!text.isEmpty() && text.front() == u'"')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u'"')
        text.chop(1);
    return text;
}

// The working state of one block.
struct Block
{
    QHash<QString, qsizetype> index;
    QList<Node> nodes;
    QList<StateDiagram::Edge> edges;
    QHash<QString, Kind::Case> stereotypes;

    const Node *find(const QString &id) const
    {
        const auto found = index.constFind(id);
        return found == index.constEnd() ? nullptr : &nodes.at(*found);
    }
    void add(Node node)
    {
        index.insert(node.id, nodes.size());
        nodes.append(std::move(node));
    }
    void replace(Node node)
    {
        nodes[index.value(node.id)] = std::move(node);
    }
};

class StateReader
{
public:
    StateReader(const QList<QString> &lines, Flowchart::Direction direction)
        : m_lines(lines), m_direction(direction)
    {
    }

    StateDiagram readBlock(const QString &prefix, bool topLevel);

private:
    std::optional<QString> resolveEndpoint(QStringView text, bool source, const QString &prefix,
                                           Block &block);

    const QList<QString> &m_lines;
    Flowchart::Direction m_direction;
    qsizetype m_cursor = 0;
    qint64 m_composites = 0;
};

std::optional<QString> StateReader::resolveEndpoint(QStringView text, bool source,
                                                    const QString &prefix, Block &block)
{
    text = DiagramText::trimmed(text);
    if (text.isEmpty())
        return std::nullopt;
    if (text == u"[*]") {
        const QString id = prefix + (source ? u"__start" : u"__end");
        const Kind kind(source ? Kind::Case::start : Kind::Case::end);
        if (const Node *existing = block.find(id)) {
            if (existing->label == existing->id)
                block.replace(Node{id, QString(), kind});
        } else {
            block.add(Node{id, QString(), kind});
        }
        return id;
    }
    if (!isStateName(text))
        return std::nullopt;
    const QString id = text.toString();
    if (!block.find(id))
        block.add(Node{id, id, Kind()});
    return id;
}

StateDiagram StateReader::readBlock(const QString &prefix, bool topLevel)
{
    Block block;
    while (m_cursor < m_lines.size()) {
        const QString &line = m_lines.at(m_cursor);
        ++m_cursor;
        if (line == u"}") {
            // A "}" with no composite open closes nothing; the diagram goes on.
            if (topLevel)
                continue;
            break;
        }
        if (isDirectionLine(line) || isNoteLine(line))
            continue;
        if (opensComposite(line)) {
            const StateHeader header =
                splitStateHeader(DiagramText::trimmed(QStringView(line).sliced(6).chopped(1)));
            ++m_composites;
            const QString nestedPrefix = u's' + QString::number(m_composites) + u'_';
            StateDiagram nested = readBlock(nestedPrefix, false);
            Node node{header.id, header.label, Kind::composite(std::move(nested))};
            if (block.find(header.id))
                block.replace(std::move(node));
            else
                block.add(std::move(node));
            continue;
        }
        if (line.startsWith(u"state ") && line.contains(u"<<")) {
            const qsizetype marks = line.indexOf(u"<<");
            const QString name = DiagramText::trimmed(QStringView(line).sliced(6, marks - 6)).toString();
            const QStringView tail = QStringView(line).sliced(marks);
            std::optional<Kind::Case> kind;
            if (tail.contains(u"choice"))
                kind = Kind::Case::choice;
            else if (tail.contains(u"fork"))
                kind = Kind::Case::fork;
            else if (tail.contains(u"join"))
                kind = Kind::Case::join;
            if (!kind || name.isEmpty())
                continue;
            block.stereotypes.insert(name, *kind);
            if (const Node *existing = block.find(name)) {
                if (existing->label == existing->id)
                    block.replace(Node{name, name, Kind(*kind)});
            } else {
                block.add(Node{name, name, Kind(*kind)});
            }
            continue;
        }
        if (line.startsWith(u"state ")) {
            const QStringView rest = QStringView(line).sliced(6);
            StateHeader header;
            const qsizetype alias = rest.indexOf(u" as ");
            if (alias >= 0) {
                header.label = trimQuotes(DiagramText::trimmed(rest.first(alias))).toString();
                header.id = DiagramText::trimmed(rest.sliced(alias + 4)).toString();
            } else {
                header = splitStateHeader(DiagramText::trimmed(rest));
            }
            if (header.id.isEmpty())
                continue;
            if (const Node *existing = block.find(header.id)) {
                if (existing->label == existing->id && header.label != header.id)
                    block.replace(Node{header.id, header.label, Kind()});
            } else {
                block.add(Node{header.id, header.label, Kind()});
            }
            continue;
        }
        const qsizetype arrow = line.indexOf(u"-->");
        if (arrow >= 0) {
            const QStringView sourceText = QStringView(line).first(arrow);
            const QStringView remainder = QStringView(line).sliced(arrow + 3);
            QStringView targetText = remainder;
            std::optional<QString> label;
            const qsizetype colon = remainder.indexOf(u':');
            if (colon >= 0) {
                targetText = remainder.first(colon);
                label = DiagramText::trimmed(remainder.sliced(colon + 1)).toString();
            }
            const std::optional<QString> from = resolveEndpoint(sourceText, true, prefix, block);
            if (!from)
                continue;
            const std::optional<QString> to = resolveEndpoint(targetText, false, prefix, block);
            if (!to)
                continue;
            block.edges.append(StateDiagram::Edge{*from, *to, label});
            continue;
        }
        if (isStateName(line) && !block.find(line))
            block.add(Node{line, line, Kind()});
    }

    for (auto it = block.stereotypes.constBegin(); it != block.stereotypes.constEnd(); ++it) {
        const auto found = block.index.constFind(it.key());
        if (found != block.index.constEnd())
            block.nodes[*found].kind = Kind(it.value());
    }
    StateDiagram diagram;
    diagram.direction = m_direction;
    diagram.nodes = std::move(block.nodes);
    diagram.edges = std::move(block.edges);
    return diagram;
}

} // namespace

StateHeader splitStateHeader(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        const QString whole = DiagramText::trimmed(text).toString();
        return {whole, whole};
    }
    StateHeader header{DiagramText::trimmed(text.first(colon)).toString(),
                       DiagramText::trimmed(text.sliced(colon + 1)).toString()};
    if (header.label.isEmpty())
        header.label = header.id;
    return header;
}

Flowchart::Direction stateDirection(const QList<QString> &lines)
{
    for (const QString &line : lines) {
        if (!isDirectionLine(line))
            continue;
        const QString value = DiagramText::trimmed(QStringView(line).sliced(9)).toString().toUpper();
        return Flowchart::directionFromText(value).value_or(Flowchart::Direction::topDown);
    }
    return Flowchart::Direction::topDown;
}

std::optional<StateDiagram> parseStateDiagram(const QList<QString> &lines)
{
    int depth = 0;
    int deepest = 0;
    for (const QString &line : lines) {
        if (opensComposite(line))
            deepest = std::max(deepest, ++depth);
        else if (line == u"}")
            depth = std::max(0, depth - 1);
        if (deepest > maxStateNesting)
            return std::nullopt;
    }
    StateReader reader(lines, stateDirection(lines));
    StateDiagram diagram = reader.readBlock(QStringLiteral("root_"), true);
    if (diagram.nodes.isEmpty())
        return std::nullopt;
    return diagram;
}

} // namespace ZuvedovIdovev::MermaidParser
