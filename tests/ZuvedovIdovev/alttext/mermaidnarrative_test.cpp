#include "ZuvedovIdovev/alttext/mermaidalttext.h"
#include "ZuvedovIdovev/alttext/mermaidnarrative.h"
#include "ZuvedovIdovev/model/erdiagram.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/model/piechart.h"
#include "ZuvedovIdovev/model/sequencediagram.h"
#include "ZuvedovIdovev/model/statediagram.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;
using Kind = MermaidDiagram::Kind;
using Shape = Flowchart::NodeShape;
using StateCase = StateDiagram::Kind::Case;

namespace mermaidnarrative_test {

std::string text(const QString &value)
{
    return value.toStdString();
}

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(MermaidNarrativeBuilders, AndListAndCapitalised)
{
    const struct
    {
        QList<QString> phrases;
        const char *expected;
    } lists[] = {
        {{}, ""},
        {{u"A"_qs}, "A"},
        {{u"A"_qs, u"B"_qs}, "A and B"},
        {{u"A"_qs, u"B"_qs, u"C"_qs}, "A, B, and C"},
        {{u"A"_qs, u""_qs, u"C"_qs, u"D"_qs}, "A, , C, and D"},
    };
    for (const auto &c : lists)
        EXPECT_EQ(text(MermaidAltText::andList(c.phrases)), c.expected);

    const struct
    {
        QString input;
        const char *expected;
    } capitals[] = {
        {u""_qs, ""}, {u"the step"_qs, "The step"}, {u"\u00E9t\u00E9"_qs, "\u00C9t\u00E9"},
        {u"\U00010428x"_qs, "\U00010400x"}, {u"1a"_qs, "1a"},
    };
    for (const auto &c : capitals)
        EXPECT_EQ(text(MermaidAltText::capitalised(c.input)), c.expected);
}

Flowchart::Node node(const QString &id, const QString &label, Shape shape = Shape::rectangle)
{
    return Flowchart::Node{id, label, shape};
}

Flowchart::Edge edge(const QString &from, const QString &to,
                     std::optional<QString> label = std::nullopt, bool invisible = false)
{
    Flowchart::Edge e;
    e.from = from;
    e.to = to;
    e.label = std::move(label);
    e.invisible = invisible;
    return e;
}

MermaidDiagram flowchart(QList<Flowchart::Node> nodes, QList<Flowchart::Edge> edges)
{
    Flowchart chart;
    chart.nodes = std::move(nodes);
    chart.edges = std::move(edges);
    return {Kind::flowchart, chart};
}

// Nodes N0..N(count-1) labelled with their ids, linked in a chain.
MermaidDiagram chain(int count)
{
    QList<Flowchart::Node> nodes;
    QList<Flowchart::Edge> edges;
    for (int i = 0; i < count; ++i) {
        nodes.append(node(u"N" + QString::number(i), u"N" + QString::number(i)));
        if (i > 0)
            edges.append(edge(u"N" + QString::number(i - 1), u"N" + QString::number(i)));
    }
    return flowchart(nodes, edges);
}

struct NarrativeCase
{
    MermaidDiagram diagram;
    const char *expected;
};

TEST(MermaidNarrativeFlowchart, TellsTheFlow)
{
    const NarrativeCase cases[] = {
        {flowchart({node(u"A"_qs, u"Start"_qs, Shape::rounded), node(u"B"_qs, u"Ok?"_qs, Shape::diamond),
                    node(u"C"_qs, u"Done"_qs), node(u"D"_qs, u"Retry"_qs)},
                   {edge(u"A"_qs, u"B"_qs), edge(u"B"_qs, u"C"_qs, u"yes"_qs),
                    edge(u"B"_qs, u"D"_qs, u"no"_qs), edge(u"D"_qs, u"A"_qs)}),
         "The flowchart begins at the step \u201CStart\u201D. The step \u201CStart\u201D leads to the "
         "decision \u201COk?\u201D. The decision \u201COk?\u201D branches on \u201Cyes\u201D to the step "
         "\u201CDone\u201D and on \u201Cno\u201D to the step \u201CRetry\u201D. The step \u201CRetry\u201D "
         "leads to the step \u201CStart\u201D. The end point is the step \u201CDone\u201D."},
        // Three unlabelled arcs from one node.
        {flowchart({node(u"A"_qs, u"A"_qs), node(u"B"_qs, u"B"_qs), node(u"C"_qs, u"C"_qs), node(u"D"_qs, u"D"_qs)},
                   {edge(u"A"_qs, u"B"_qs), edge(u"A"_qs, u"C"_qs), edge(u"A"_qs, u"D"_qs)}),
         "The flowchart begins at the step \u201CA\u201D. The step \u201CA\u201D branches to the step "
         "\u201CB\u201D, to the step \u201CC\u201D, and to the step \u201CD\u201D. End points are the step "
         "\u201CB\u201D, the step \u201CC\u201D, and the step \u201CD\u201D."},
        // All nodes on one cycle: the first node starts, and there is no end point.
        {flowchart({node(u"A"_qs, u"A"_qs), node(u"B"_qs, u"B"_qs), node(u"C"_qs, u"C"_qs)},
                   {edge(u"B"_qs, u"C"_qs), edge(u"C"_qs, u"A"_qs), edge(u"A"_qs, u"B"_qs)}),
         "The flowchart begins at the step \u201CA\u201D. The step \u201CA\u201D leads to the step "
         "\u201CB\u201D. The step \u201CB\u201D leads to the step \u201CC\u201D. The step \u201CC\u201D "
         "leads to the step \u201CA\u201D."},
        // The start is the first node without an incoming arc, not the first node.
        {flowchart({node(u"X"_qs, u"X"_qs), node(u"S"_qs, u"S"_qs), node(u"Y"_qs, u"Y"_qs)},
                   {edge(u"S"_qs, u"X"_qs), edge(u"S"_qs, u"Y"_qs, u""_qs)}),
         "The flowchart begins at the step \u201CS\u201D. The step \u201CS\u201D branches to the step "
         "\u201CX\u201D and on \u201C\u201D to the step \u201CY\u201D. End points are the step \u201CX\u201D "
         "and the step \u201CY\u201D."},
        // Five end points: no end-point sentence.
        {flowchart({node(u"A"_qs, u"A"_qs), node(u"B"_qs, u"B"_qs), node(u"C"_qs, u"C"_qs),
                    node(u"D"_qs, u"D"_qs), node(u"E"_qs, u"E"_qs), node(u"F"_qs, u"F"_qs)},
                   {edge(u"A"_qs, u"B"_qs), edge(u"A"_qs, u"C"_qs)}),
         "The flowchart begins at the step \u201CA\u201D. The step \u201CA\u201D branches to the step "
         "\u201CB\u201D and to the step \u201CC\u201D."},
        // An edge to an undeclared id, an empty label, the shapes, and invisible edges left out.
        {flowchart({node(u"A"_qs, u""_qs, Shape::stadium), node(u"C"_qs, u"c"_qs, Shape::circle),
                    node(u"D"_qs, u"d"_qs, Shape::doubleCircle), node(u"E"_qs, u"e"_qs, Shape::cylinder),
                    node(u"A"_qs, u"second"_qs, Shape::hexagon)},
                   {edge(u"A"_qs, u"B"_qs, u"to b"_qs), edge(u"C"_qs, u"D"_qs), edge(u"D"_qs, u"E"_qs, std::nullopt, true)}),
         "The flowchart begins at the node \u201C\u201D. The node \u201C\u201D leads to the step \u201CB\u201D "
         "on \u201Cto b\u201D. The node \u201Cc\u201D leads to the node \u201Cd\u201D. The node \u201C\u201D "
         "leads to the step \u201CB\u201D on \u201Cto b\u201D. End points are the node \u201Cd\u201D and the "
         "datastore \u201Ce\u201D."},
    };
    for (const NarrativeCase &c : cases)
        EXPECT_EQ(text(MermaidAltText::narrate(c.diagram)), c.expected);
}

TEST(MermaidNarrativeFlowchart, NothingToTellGivesTheSummary)
{
    const MermaidDiagram cases[] = {
        flowchart({node(u"A"_qs, u"A"_qs), node(u"B"_qs, u"B"_qs)}, {}),
        flowchart({node(u"A"_qs, u"A"_qs), node(u"B"_qs, u"B"_qs)},
                  {edge(u"A"_qs, u"B"_qs, std::nullopt, true)}),
        flowchart({}, {edge(u"A"_qs, u"B"_qs)}),
    };
    for (const MermaidDiagram &diagram : cases) {
        const QString narrative = MermaidAltText::narrate(diagram);
        EXPECT_EQ(narrative, MermaidAltText::describe(diagram));
        EXPECT_FALSE(narrative.isEmpty());
    }
    EXPECT_EQ(text(MermaidAltText::narrate(cases[1])), "Flowchart with 2 nodes and 0 connections: A, B.");
}

TEST(MermaidNarrativeFlowchart, CapsTheNodeSentences)
{
    const struct
    {
        int nodes;
        int further;
    } cases[] = {{2, 0}, {25, 0}, {26, 1}, {30, 5}};
    for (const auto &c : cases) {
        QStringList expected{u"The flowchart begins at the step \u201CN0\u201D."_qs};
        for (int i = 0; i + 1 < c.nodes && i < 24; ++i) {
            expected.append(u"The step \u201CN%1\u201D leads to the step \u201CN%2\u201D."_qs.arg(i).arg(i + 1));
        }
        if (c.further == 1)
            expected.append(u"\u2026and 1 further step."_qs);
        else if (c.further > 1)
            expected.append(u"\u2026and %1 further steps."_qs.arg(c.further));
        expected.append(u"The end point is the step \u201CN%1\u201D."_qs.arg(c.nodes - 1));
        EXPECT_EQ(text(MermaidAltText::narrate(chain(c.nodes))), text(expected.join(u' '))) << c.nodes;
    }
}

StateDiagram::Node state(const QString &id, const QString &label,
                         StateDiagram::Kind kind = StateCase::simple)
{
    return StateDiagram::Node{id, label, std::move(kind)};
}

MermaidDiagram stateDiagram(QList<StateDiagram::Node> nodes, QList<StateDiagram::Edge> edges)
{
    StateDiagram d;
    d.nodes = std::move(nodes);
    d.edges = std::move(edges);
    return {Kind::state, d};
}

TEST(MermaidNarrativeState, TellsTheTransitions)
{
    StateDiagram inner;
    inner.nodes = {state(u"in"_qs, u"In"_qs)};
    inner.edges = {{u"in"_qs, u"in"_qs, std::nullopt}};
    const NarrativeCase cases[] = {
        {stateDiagram({state(u"s0"_qs, u""_qs, StateCase::start), state(u"Idle"_qs, u"Idle"_qs),
                       state(u"Running"_qs, u"Running"_qs), state(u"s1"_qs, u""_qs, StateCase::end)},
                      {{u"s0"_qs, u"Idle"_qs, std::nullopt}, {u"Idle"_qs, u"Running"_qs, u"start"_qs},
                       {u"Running"_qs, u"s1"_qs, std::nullopt}}),
         "The state machine starts in the initial state. The initial state leads to the state "
         "\u201CIdle\u201D. The state \u201CIdle\u201D leads to the state \u201CRunning\u201D on "
         "\u201Cstart\u201D. The state \u201CRunning\u201D leads to the final state. The end point is the "
         "final state."},
        // Every kind's reference; an empty label names the state by its id.
        {stateDiagram({state(u"c"_qs, u""_qs, StateCase::choice), state(u"f"_qs, u"F"_qs, StateCase::fork),
                       state(u"j"_qs, u"J"_qs, StateCase::join),
                       state(u"k"_qs, u"K"_qs, StateDiagram::Kind::composite(inner)),
                       state(u"c"_qs, u"later"_qs)},
                      {{u"c"_qs, u"f"_qs, u""_qs}, {u"c"_qs, u"ghost"_qs, std::nullopt},
                       {u"f"_qs, u"j"_qs, std::nullopt}, {u"f"_qs, u"k"_qs, u"split"_qs},
                       {u"j"_qs, u"k"_qs, std::nullopt}}),
         "The state machine starts in the choice \u201Cc\u201D. The choice \u201Cc\u201D branches on "
         "\u201C\u201D to the fork \u201CF\u201D and to the state \u201Cghost\u201D. The fork \u201CF\u201D "
         "branches to the join \u201CJ\u201D and on \u201Csplit\u201D to the composite state \u201CK\u201D. "
         "The join \u201CJ\u201D leads to the composite state \u201CK\u201D. The choice \u201Cc\u201D "
         "branches on \u201C\u201D to the fork \u201CF\u201D and to the state \u201Cghost\u201D. The end "
         "point is the composite state \u201CK\u201D."},
    };
    for (const NarrativeCase &c : cases)
        EXPECT_EQ(text(MermaidAltText::narrate(c.diagram)), c.expected);

    const MermaidDiagram still = stateDiagram({state(u"a"_qs, u"A"_qs)}, {});
    EXPECT_EQ(text(MermaidAltText::narrate(still)), "State diagram with 1 state and 0 transitions: A.");
}

ERDiagram::Entity entity(const QString &name, int attributes)
{
    ERDiagram::Entity e{name, {}};
    for (int i = 0; i < attributes; ++i)
        e.attributes.append(ERDiagram::Attribute{u"int"_qs, u"a" + QString::number(i), {}});
    return e;
}

ERDiagram::Relation relation(const QString &from, const QString &to, ERDiagram::Cardinality fromCard,
                             ERDiagram::Cardinality toCard, const QString &label, bool identifying)
{
    return ERDiagram::Relation{from, to, fromCard, toCard, label, identifying};
}

TEST(MermaidNarrativeEntities, TellsEntitiesAndRelations)
{
    using Card = ERDiagram::Cardinality;
    ERDiagram shop;
    shop.entities = {ERDiagram::Entity{u"Customer"_qs,
                                       {{u"int"_qs, u"id"_qs, {ERDiagram::Attribute::Key::primary}},
                                        {u"string"_qs, u"name"_qs, {}}}},
                     entity(u"Order"_qs, 0)};
    shop.relations = {relation(u"Customer"_qs, u"Order"_qs, Card::one, Card::zeroOrMore, u"places"_qs, true)};

    ERDiagram cards;
    cards.entities = {entity(u"E"_qs, 10), entity(u"F"_qs, 8)};
    cards.relations = {relation(u"A"_qs, u"B"_qs, Card::one, Card::one, u""_qs, true),
                       relation(u"A"_qs, u"Nowhere"_qs, Card::zeroOrOne, Card::oneOrMore, u"x"_qs, false)};

    const NarrativeCase cases[] = {
        {{Kind::er, shop},
         "\u201CCustomer\u201D has id (int) and name (string). \u201COrder\u201D has no listed attributes. "
         "\u201CCustomer\u201D relates to \u201COrder\u201D: one to zero or more \u2014 places."},
        {{Kind::er, cards},
         "\u201CE\u201D has a0 (int), a1 (int), a2 (int), a3 (int), a4 (int), a5 (int), a6 (int), and a7 "
         "(int), and 2 more. \u201CF\u201D has a0 (int), a1 (int), a2 (int), a3 (int), a4 (int), a5 (int), "
         "a6 (int), and a7 (int). \u201CA\u201D relates to \u201CB\u201D: one to one. \u201CA\u201D relates "
         "to \u201CNowhere\u201D: zero or one to one or more \u2014 x (non-identifying)."},
        {{Kind::er, ERDiagram{}}, "Entity-relationship diagram with 0 entities and 0 relations: unnamed."},
    };
    for (const NarrativeCase &c : cases)
        EXPECT_EQ(text(MermaidAltText::narrate(c.diagram)), c.expected);
}

TEST(MermaidNarrativeEntities, CapsEntitiesAndRelations)
{
    const struct
    {
        int entities;
        const char *overflow;
    } cases[] = {{24, nullptr}, {25, "\u2026and 1 more entity."}, {26, "\u2026and 2 more entities."}};
    for (const auto &c : cases) {
        ERDiagram d;
        for (int i = 0; i < c.entities; ++i) {
            d.entities.append(entity(u"T" + QString::number(i), 0));
            d.relations.append(relation(u"T0"_qs, u"T" + QString::number(i), ERDiagram::Cardinality::one,
                                        ERDiagram::Cardinality::one, u""_qs, true));
        }
        const QString narrative = MermaidAltText::narrate({Kind::er, d});
        EXPECT_EQ(narrative.count(u" has no listed attributes."), 24) << c.entities;
        EXPECT_EQ(narrative.count(u" relates to "), 24) << c.entities;
        EXPECT_TRUE(narrative.contains(u"\u201CT23\u201D has no")) << c.entities;
        EXPECT_FALSE(narrative.contains(u"\u201CT24\u201D")) << c.entities;
        if (c.overflow) {
            EXPECT_TRUE(narrative.contains(u" has no listed attributes. " + q(c.overflow)
                                           + u" \u201CT0\u201D relates"))
                << c.entities;
        } else {
            EXPECT_FALSE(narrative.contains(u"\u2026")) << c.entities;
        }
    }
}

SequenceDiagram::Message message(const QString &from, const QString &to, const QString &text,
                                 bool dashed = false,
                                 SequenceDiagram::Message::ArrowHead head = SequenceDiagram::Message::ArrowHead::filled)
{
    SequenceDiagram::Message m;
    m.from = from;
    m.to = to;
    m.text = text;
    m.dashed = dashed;
    m.head = head;
    m.number = 99;
    return m;
}

TEST(MermaidNarrativeSequence, TellsTheMessages)
{
    using Head = SequenceDiagram::Message::ArrowHead;
    SequenceDiagram hello;
    hello.participants = {{u"alice"_qs, u"Alice"_qs, false, {}}, {u"bob"_qs, u"Bob"_qs, false, {}}};
    hello.messages = {message(u"alice"_qs, u"bob"_qs, u"Hello"_qs),
                      message(u"bob"_qs, u"alice"_qs, u"Hi"_qs, true)};

    SequenceDiagram heads = hello;
    heads.participants.append(SequenceDiagram::Participant{u"carol"_qs, u"Carol"_qs, true, {}});
    heads.messages = {message(u"alice"_qs, u"bob"_qs, u""_qs, false, Head::none),
                      message(u"alice"_qs, u"bob"_qs, u"x"_qs, false, Head::both),
                      message(u"alice"_qs, u"ghost"_qs, u"y"_qs, false, Head::cross),
                      message(u"bob"_qs, u"carol"_qs, u"z"_qs, false, Head::open),
                      message(u"carol"_qs, u"bob"_qs, u""_qs, true, Head::cross)};

    const NarrativeCase cases[] = {
        {{Kind::sequence, hello},
         "A sequence between \u201CAlice\u201D and \u201CBob\u201D. 1. \u201CAlice\u201D calls \u201CBob\u201D: "
         "\u201CHello\u201D. 2. \u201CBob\u201D replies to \u201CAlice\u201D: \u201CHi\u201D."},
        {{Kind::sequence, heads},
         "A sequence between \u201CAlice\u201D, \u201CBob\u201D, and \u201CCarol\u201D. 1. \u201CAlice\u201D "
         "signals \u201CBob\u201D. 2. \u201CAlice\u201D calls \u201CBob\u201D: \u201Cx\u201D. 3. "
         "\u201CAlice\u201D sends a terminal message to \u201Cghost\u201D: \u201Cy\u201D. 4. \u201CBob\u201D "
         "sends asynchronously to \u201CCarol\u201D: \u201Cz\u201D. 5. \u201CCarol\u201D replies to "
         "\u201CBob\u201D."},
        {{Kind::sequence, SequenceDiagram{}}, "Sequence diagram: 0 messages between unnamed."},
    };
    for (const NarrativeCase &c : cases)
        EXPECT_EQ(text(MermaidAltText::narrate(c.diagram)), c.expected);
}

TEST(MermaidNarrativeSequence, CapsTheMessages)
{
    const struct
    {
        int messages;
        const char *ending;
    } cases[] = {{24, "24. \u201CA\u201D calls \u201CA\u201D."},
                 {25, "24. \u201CA\u201D calls \u201CA\u201D. \u2026and 1 more message."},
                 {26, "24. \u201CA\u201D calls \u201CA\u201D. \u2026and 2 more messages."}};
    for (const auto &c : cases) {
        SequenceDiagram d;
        d.participants = {{u"a"_qs, u"A"_qs, false, {}}};
        for (int i = 0; i < c.messages; ++i)
            d.messages.append(message(u"a"_qs, u"a"_qs, u""_qs));
        const QString narrative = MermaidAltText::narrate({Kind::sequence, d});
        EXPECT_TRUE(narrative.endsWith(q(c.ending))) << text(narrative);
        EXPECT_FALSE(narrative.contains(u"25. ")) << c.messages;
    }
}

TEST(MermaidNarrative, OtherKindsGetTheirSummary)
{
    const MermaidDiagram pie(Kind::pie, PieChart{std::nullopt, {{u"Dogs"_qs, 3}, {u"Cats"_qs, 1}}});
    EXPECT_EQ(text(MermaidAltText::narrate(pie)), "Pie chart with 2 slices: Dogs 75 percent, Cats 25 percent.");
}

TEST(MermaidNarrative, MetadataAndSource)
{
    const DiagramMetadata metadata{u"Other"_qs, u" Overview! "_qs, u"Two states"_qs};
    const MermaidDiagram diagram = stateDiagram({state(u"a"_qs, u"A"_qs), state(u"b"_qs, u"B"_qs)},
                                                {{u"a"_qs, u"b"_qs, std::nullopt}});
    EXPECT_EQ(text(MermaidAltText::narrate(diagram, metadata)),
              "Overview! Two states. The state machine starts in the state \u201CA\u201D. The state "
              "\u201CA\u201D leads to the state \u201CB\u201D. The end point is the state \u201CB\u201D.");

    const struct
    {
        QString source;
        std::optional<std::string> expected;
    } cases[] = {
        {q("---\ntitle: Order\n---\nflowchart LR\nA[Start] --> B{Ok?}"),
         "Order. The flowchart begins at the step \u201CStart\u201D. The step \u201CStart\u201D leads to the "
         "decision \u201COk?\u201D. The end point is the decision \u201COk?\u201D."},
        {q("pie\nA : 1"), "Pie chart with 1 slice: A 100 percent."},
        {q("nonsense"), std::nullopt},
        {q("flowchart TD\nA --> B\n%%") + QString(50001, u'x'), std::nullopt},
    };
    for (const auto &c : cases) {
        const auto result = MermaidAltText::narrate(QStringView(c.source));
        EXPECT_EQ(result.has_value(), c.expected.has_value()) << text(c.source.left(40));
        if (result && c.expected) {
            EXPECT_EQ(text(*result), *c.expected);
        }
    }
}

} // namespace mermaidnarrative_test
