#include "ZuvedovIdovev/grammar/architecturegrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

namespace {

// The text without any of `characters` at either end.
QStringView strippedOf(QStringView text, QStringView characters)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && characters.contains(text.at(begin)))
        ++begin;
    while (end > begin && characters.contains(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

qsizetype firstOf(QStringView text, QStringView characters, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (characters.contains(text.at(i)))
            return i;
    }
    return -1;
}

// Split at one ":" after any leading ones, empty pieces dropped (a leading colon uses up no
// split), each piece trimmed: "db:R" gives db and R, ":R" gives R alone, "::" gives nothing.
QList<QStringView> sidePieces(QStringView end)
{
    qsizetype begin = 0;
    while (begin < end.size() && end.at(begin) == u':')
        ++begin;
    QList<QStringView> pieces;
    const qsizetype colon = end.indexOf(u':', begin);
    if (colon < 0) {
        if (begin < end.size())
            pieces.append(end.sliced(begin));
    } else {
        pieces.append(end.sliced(begin, colon - begin));
        if (colon + 1 < end.size())
            pieces.append(end.sliced(colon + 1));
    }
    for (QStringView &piece : pieces)
        piece = DiagramText::trimmed(piece);
    return pieces;
}

std::optional<ArchitectureDiagram::Side> sideNamed(QStringView text)
{
    return ArchitectureDiagram::sideFromText(text.toString().toUpper());
}

} // namespace

ArchitectureDeclaration parseArchitectureDeclaration(QStringView text)
{
    ArchitectureDeclaration declaration;
    const qsizetype idEnd = firstOf(text, u"([ ");
    declaration.id = (idEnd < 0 ? text : text.first(idEnd)).toString();

    const qsizetype iconOpen = text.indexOf(u'(');
    const qsizetype iconClose = text.indexOf(u')');
    if (iconOpen >= 0 && iconClose > iconOpen)
        declaration.icon =
            DiagramText::trimmed(text.sliced(iconOpen + 1, iconClose - iconOpen - 1)).toString();

    const qsizetype labelOpen = text.indexOf(u'[');
    const qsizetype labelClose = text.indexOf(u']');
    if (labelOpen >= 0 && labelClose > labelOpen)
        declaration.label =
            strippedOf(text.sliced(labelOpen + 1, labelClose - labelOpen - 1), u" \"'").toString();
    if (declaration.label.isEmpty())
        declaration.label = declaration.id;

    // Searched in the whole text, label included: "x[Sign in now]" names the parent "now]".
    const qsizetype in = text.indexOf(u" in ");
    if (in >= 0) {
        QStringView parent = DiagramText::trimmed(text.sliced(in + 4));
        if (const qsizetype cut = firstOf(parent, u" [("); cut >= 0)
            parent = parent.first(cut);
        if (!parent.isEmpty())
            declaration.parent = parent.toString();
    }
    return declaration;
}

std::optional<ArchitectureDiagram::Edge> parseArchitectureEdge(QStringView line)
{
    const qsizetype dashes = line.indexOf(u"--");
    if (dashes < 0)
        return std::nullopt;
    // Exactly two pieces around one "--": any further "--" after it makes the line no edge.
    if (line.indexOf(u"--", dashes + 2) >= 0)
        return std::nullopt;
    ArchitectureDiagram::Edge edge;
    edge.arrow = line.contains(u'<') || line.contains(u'>');

    const QStringView left = strippedOf(line.first(dashes), u" <>");
    const QStringView right = strippedOf(line.sliced(dashes + 2), u" <>");
    if (left.isEmpty() || right.isEmpty())
        return std::nullopt;

    const QList<QStringView> leftPieces = sidePieces(left);
    const QList<QStringView> rightPieces = sidePieces(right);
    if (leftPieces.isEmpty() || rightPieces.isEmpty())
        return std::nullopt;
    edge.from = leftPieces.first().toString();
    if (leftPieces.size() == 2)
        edge.fromSide = sideNamed(leftPieces.at(1));
    // On the right end the side comes first, next to the dashes: "L:web".
    if (rightPieces.size() == 2) {
        edge.toSide = sideNamed(rightPieces.at(0));
        edge.to = rightPieces.at(1).toString();
    } else {
        edge.to = rightPieces.first().toString();
    }
    if (edge.from.isEmpty() || edge.to.isEmpty())
        return std::nullopt;
    return edge;
}

std::optional<ArchitectureDiagram> parseArchitecture(const QList<QString> &lines)
{
    ArchitectureDiagram diagram;
    for (const QString &line : lines) {
        const QStringView view(line);
        if (view.startsWith(u"group ")) {
            const ArchitectureDeclaration declaration = parseArchitectureDeclaration(view.sliced(6));
            if (!declaration.id.isEmpty())
                diagram.groups.append(ArchitectureDiagram::Group{
                    declaration.id, declaration.icon, declaration.label});
        } else if (view.startsWith(u"service ")) {
            const ArchitectureDeclaration declaration = parseArchitectureDeclaration(view.sliced(8));
            if (!declaration.id.isEmpty())
                diagram.services.append(ArchitectureDiagram::Service{
                    declaration.id, declaration.icon, declaration.label, declaration.parent, false});
        } else if (view.startsWith(u"junction ")) {
            const ArchitectureDeclaration declaration = parseArchitectureDeclaration(view.sliced(9));
            if (!declaration.id.isEmpty())
                diagram.services.append(ArchitectureDiagram::Service{
                    declaration.id, QString(), QString(), declaration.parent, true});
        } else if (std::optional<ArchitectureDiagram::Edge> edge = parseArchitectureEdge(view)) {
            diagram.edges.append(std::move(*edge));
        }
    }
    if (diagram.services.isEmpty())
        return std::nullopt;
    return diagram;
}

std::optional<MermaidDiagram> architectureGrammar(const GrammarInput &input)
{
    std::optional<ArchitectureDiagram> diagram = parseArchitecture(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::architecture, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
