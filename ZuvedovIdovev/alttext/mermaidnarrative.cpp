#include "ZuvedovIdovev/alttext/mermaidnarrative.h"

#include "ZuvedovIdovev/alttext/mermaidalttext.h"
#include "ZuvedovIdovev/model/erdiagram.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/model/sequencediagram.h"
#include "ZuvedovIdovev/model/statediagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <functional>

namespace ZuvedovIdovev::MermaidAltText {

namespace {

// However large the diagram, the narrative tells at most this many nodes, entities, relations
// or messages.
constexpr qsizetype maxSentences = 24;
constexpr qsizetype maxAttributes = 8;

const QString ellipsisAnd = u"\u2026and "_qs;

using Reference = std::function<QString(const QString &id)>;

QString flowNarrative(const QString &subject, const QString &verb, const QList<QString> &nodeIDs,
                      const QList<Arc> &arcs, const Reference &reference)
{
    if (arcs.isEmpty() || nodeIDs.isEmpty())
        return QString();

    QSet<QString> targets;
    QHash<QString, QList<qsizetype>> outgoing;
    for (qsizetype i = 0; i < arcs.size(); ++i) {
        targets.insert(arcs.at(i).to);
        outgoing[arcs.at(i).from].append(i);
    }

    QString start = nodeIDs.first();
    for (const QString &id : nodeIDs) {
        if (!targets.contains(id)) {
            start = id;
            break;
        }
    }

    QStringList sentences{subject + u' ' + verb + u' ' + reference(start) + u'.'};

    qsizetype written = 0;
    qsizetype sourceNodes = 0;
    QList<QString> endPoints;
    for (const QString &id : nodeIDs) {
        const auto found = outgoing.constFind(id);
        if (found == outgoing.constEnd()) {
            if (endPoints.size() < 5)
                endPoints.append(id);
            continue;
        }
        ++sourceNodes;
        if (written == maxSentences)
            continue;
        ++written;
        const QList<qsizetype> &out = *found;
        if (out.size() == 1) {
            const Arc &arc = arcs.at(out.first());
            QString text = capitalised(reference(id)) + u" leads to " + reference(arc.to);
            if (arc.label)
                text += u" on " + quoted(*arc.label);
            sentences.append(text + u'.');
        } else {
            QList<QString> phrases;
            phrases.reserve(out.size());
            for (qsizetype index : out) {
                const Arc &arc = arcs.at(index);
                QString phrase = u"to " + reference(arc.to);
                if (arc.label)
                    phrase = u"on " + quoted(*arc.label) + u' ' + phrase;
                phrases.append(phrase);
            }
            sentences.append(capitalised(reference(id)) + u" branches " + andList(phrases) + u'.');
        }
    }

    if (const qsizetype further = sourceNodes - written; further > 0)
        sentences.append(ellipsisAnd + countPhrase(further, u"further step") + u'.');

    if (endPoints.size() == 1) {
        sentences.append(u"The end point is " + reference(endPoints.first()) + u'.');
    } else if (endPoints.size() >= 2 && endPoints.size() <= 4) {
        QList<QString> references;
        for (const QString &id : endPoints)
            references.append(reference(id));
        sentences.append(u"End points are " + andList(references) + u'.');
    }
    return sentences.join(u' ');
}

QString flowchartNarrative(const Flowchart &chart)
{
    QHash<QString, const Flowchart::Node *> nodes;
    QList<QString> ids;
    ids.reserve(chart.nodes.size());
    for (const Flowchart::Node &node : chart.nodes) {
        ids.append(node.id);
        if (!nodes.contains(node.id))
            nodes.insert(node.id, &node);
    }
    QList<Arc> arcs;
    for (const Flowchart::Edge &edge : chart.edges) {
        if (!edge.invisible)
            arcs.append(Arc{edge.from, edge.to, edge.label});
    }
    const auto reference = [&nodes](const QString &id) -> QString {
        const Flowchart::Node *node = nodes.value(id);
        if (!node)
            return u"the step " + quoted(id);
        switch (node->shape) {
        case Flowchart::NodeShape::stadium:
        case Flowchart::NodeShape::circle:
        case Flowchart::NodeShape::doubleCircle:
            return u"the node " + quoted(node->label);
        case Flowchart::NodeShape::diamond:
            return u"the decision " + quoted(node->label);
        case Flowchart::NodeShape::cylinder:
            return u"the datastore " + quoted(node->label);
        default:
            return u"the step " + quoted(node->label);
        }
    };
    return flowNarrative(u"The flowchart"_qs, u"begins at"_qs, ids, arcs, reference);
}

QString stateNarrative(const StateDiagram &diagram)
{
    QHash<QString, const StateDiagram::Node *> states;
    QList<QString> ids;
    ids.reserve(diagram.nodes.size());
    for (const StateDiagram::Node &node : diagram.nodes) {
        ids.append(node.id);
        if (!states.contains(node.id))
            states.insert(node.id, &node);
    }
    QList<Arc> arcs;
    arcs.reserve(diagram.edges.size());
    for (const StateDiagram::Edge &edge : diagram.edges)
        arcs.append(Arc{edge.from, edge.to, edge.label});
    const auto reference = [&states](const QString &id) -> QString {
        const StateDiagram::Node *state = states.value(id);
        if (!state)
            return u"the state " + quoted(id);
        const QString name = quoted(state->label.isEmpty() ? state->id : state->label);
        using Case = StateDiagram::Kind::Case;
        switch (state->kind.kindCase()) {
        case Case::start: return u"the initial state"_qs;
        case Case::end: return u"the final state"_qs;
        case Case::choice: return u"the choice " + name;
        case Case::fork: return u"the fork " + name;
        case Case::join: return u"the join " + name;
        case Case::composite: return u"the composite state " + name;
        case Case::simple: break;
        }
        return u"the state " + name;
    };
    return flowNarrative(u"The state machine"_qs, u"starts in"_qs, ids, arcs, reference);
}

QString cardinality(ERDiagram::Cardinality card)
{
    switch (card) {
    case ERDiagram::Cardinality::zeroOrOne: return u"zero or one"_qs;
    case ERDiagram::Cardinality::oneOrMore: return u"one or more"_qs;
    case ERDiagram::Cardinality::zeroOrMore: return u"zero or more"_qs;
    case ERDiagram::Cardinality::one: break;
    }
    return u"one"_qs;
}

QString entityNarrative(const MermaidDiagram &diagram, const ERDiagram &model)
{
    if (model.entities.isEmpty())
        return describe(diagram);
    QStringList sentences;
    for (qsizetype i = 0; i < model.entities.size() && i < maxSentences; ++i) {
        const ERDiagram::Entity &entity = model.entities.at(i);
        if (entity.attributes.isEmpty()) {
            sentences.append(quoted(entity.name) + u" has no listed attributes.");
            continue;
        }
        QList<QString> phrases;
        for (qsizetype a = 0; a < entity.attributes.size() && a < maxAttributes; ++a) {
            const ERDiagram::Attribute &attribute = entity.attributes.at(a);
            phrases.append(attribute.name + u" (" + attribute.type + u')');
        }
        QString text = quoted(entity.name) + u" has " + andList(phrases);
        if (entity.attributes.size() > maxAttributes)
            text += u", and " + QString::number(entity.attributes.size() - maxAttributes)
                + u" more";
        sentences.append(text + u'.');
    }
    if (const qsizetype beyond = model.entities.size() - maxSentences; beyond > 0) {
        sentences.append(ellipsisAnd + QString::number(beyond)
                         + (beyond == 1 ? u" more entity." : u" more entities."));
    }
    for (qsizetype i = 0; i < model.relations.size() && i < maxSentences; ++i) {
        const ERDiagram::Relation &relation = model.relations.at(i);
        QString text = quoted(relation.from) + u" relates to " + quoted(relation.to) + u": "
            + cardinality(relation.fromCard) + u" to " + cardinality(relation.toCard);
        if (!relation.label.isEmpty())
            text += u" \u2014 " + relation.label;
        if (!relation.identifying)
            text += u" (non-identifying)";
        sentences.append(text + u'.');
    }
    return sentences.join(u' ');
}

QString verb(const SequenceDiagram::Message &message)
{
    using Head = SequenceDiagram::Message::ArrowHead;
    if (message.dashed)
        return u"replies to"_qs;
    switch (message.head) {
    case Head::none: return u"signals"_qs;
    case Head::cross: return u"sends a terminal message to"_qs;
    case Head::open: return u"sends asynchronously to"_qs;
    case Head::filled:
    case Head::both: break;
    }
    return u"calls"_qs;
}

QString sequenceNarrative(const MermaidDiagram &diagram, const SequenceDiagram &model)
{
    if (model.messages.isEmpty())
        return describe(diagram);
    QHash<QString, QString> labels;
    QList<QString> names;
    names.reserve(model.participants.size());
    for (const SequenceDiagram::Participant &participant : model.participants) {
        names.append(quoted(participant.label));
        if (!labels.contains(participant.id))
            labels.insert(participant.id, participant.label);
    }
    const auto name = [&labels](const QString &id) -> QString {
        return quoted(labels.value(id, id));
    };
    QStringList sentences{u"A sequence between " + andList(names) + u'.'};
    for (qsizetype i = 0; i < model.messages.size() && i < maxSentences; ++i) {
        const SequenceDiagram::Message &message = model.messages.at(i);
        QString text = QString::number(i + 1) + u". " + name(message.from) + u' ' + verb(message)
            + u' ' + name(message.to);
        if (!message.text.isEmpty())
            text += u": " + quoted(message.text);
        sentences.append(text + u'.');
    }
    if (const qsizetype beyond = model.messages.size() - maxSentences; beyond > 0) {
        sentences.append(ellipsisAnd + QString::number(beyond)
                         + (beyond == 1 ? u" more message." : u" more messages."));
    }
    return sentences.join(u' ');
}

} // namespace

QString andList(const QList<QString> &phrases)
{
    switch (phrases.size()) {
    case 0: return QString();
    case 1: return phrases.first();
    case 2: return phrases.at(0) + u" and " + phrases.at(1);
    default: break;
    }
    return QStringList(phrases.first(phrases.size() - 1)).join(u", ") + u", and " + phrases.last();
}

QString capitalised(const QString &text)
{
    if (text.isEmpty())
        return text;
    const qsizetype length = DiagramText::codePointLength(text, 0);
    return text.first(length).toUpper() + text.sliced(length);
}

QString narrate(const MermaidDiagram &diagram)
{
    QString text;
    switch (diagram.kind()) {
    case MermaidDiagram::Kind::flowchart:
        if (const Flowchart *model = diagram.model<Flowchart>())
            text = flowchartNarrative(*model);
        break;
    case MermaidDiagram::Kind::state:
        if (const StateDiagram *model = diagram.model<StateDiagram>())
            text = stateNarrative(*model);
        break;
    case MermaidDiagram::Kind::er:
        if (const ERDiagram *model = diagram.model<ERDiagram>())
            text = entityNarrative(diagram, *model);
        break;
    case MermaidDiagram::Kind::sequence:
        if (const SequenceDiagram *model = diagram.model<SequenceDiagram>())
            text = sequenceNarrative(diagram, *model);
        break;
    default:
        break;
    }
    return text.isEmpty() ? describe(diagram) : text;
}

QString narrate(const MermaidDiagram &diagram, const DiagramMetadata &metadata)
{
    return withMetadataLeadIn(metadata, narrate(diagram));
}

std::optional<QString> narrate(QStringView source)
{
    if (DiagramText::characterCount(source) > MermaidParser::maxTextSize)
        return std::nullopt;
    const auto parsed = MermaidParser::parseWithMetadata(source);
    if (!parsed)
        return std::nullopt;
    return narrate(parsed->diagram, parsed->metadata);
}

} // namespace ZuvedovIdovev::MermaidAltText
