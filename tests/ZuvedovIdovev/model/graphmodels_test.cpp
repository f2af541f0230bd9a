#include "ZuvedovIdovev/model/classdiagram.h"
#include "ZuvedovIdovev/model/cynefindiagram.h"
#include "ZuvedovIdovev/model/diagrammetadata.h"
#include "ZuvedovIdovev/model/erdiagram.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/model/sequencediagram.h"
#include "ZuvedovIdovev/model/statediagram.h"
#include "ZuvedovIdovev/model/treeviewdiagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

TEST(GraphModels, TextFormsAreExactAndCaseSensitive)
{
    EXPECT_EQ(Flowchart::directionFromText(u"TD"), Flowchart::Direction::topDown);
    EXPECT_EQ(Flowchart::directionFromText(u"LR"), Flowchart::Direction::leftRight);
    EXPECT_EQ(Flowchart::directionFromText(u"BT"), Flowchart::Direction::bottomTop);
    EXPECT_EQ(Flowchart::directionFromText(u"RL"), Flowchart::Direction::rightLeft);
    for (QStringView bad : {u"", u"td", u"TD ", u"TB"})
        EXPECT_EQ(Flowchart::directionFromText(bad), std::nullopt);
    EXPECT_EQ(SequenceDiagram::Message::arrowHeadFromText(u"both"),
              SequenceDiagram::Message::ArrowHead::both);
    EXPECT_EQ(SequenceDiagram::Message::arrowHeadFromText(u"Both"), std::nullopt);
    EXPECT_EQ(SequenceDiagram::Fragment::kindFromText(u"break"),
              SequenceDiagram::Fragment::Kind::breakBlock);
    EXPECT_EQ(SequenceDiagram::Fragment::kindText(SequenceDiagram::Fragment::Kind::breakBlock), "break");
    EXPECT_EQ(SequenceDiagram::Participant::kindFromText(u"collections"),
              SequenceDiagram::Participant::Kind::collections);
    EXPECT_EQ(SequenceDiagram::Note::positionFromText(u"rightOf"), SequenceDiagram::Note::Position::rightOf);
    EXPECT_EQ(ERDiagram::Attribute::keyFromText(u"PK"), ERDiagram::Attribute::Key::primary);
    EXPECT_EQ(ERDiagram::Attribute::keyFromText(u"pk"), std::nullopt);
}

TEST(GraphModels, DerivedValues)
{
    using Key = ERDiagram::Attribute::Key;
    EXPECT_EQ((ERDiagram::Attribute{"int", "id", {}}).keyBadge(), "");
    EXPECT_EQ((ERDiagram::Attribute{"int", "id", {Key::unique, Key::primary}}).keyBadge(), "UK,PK");
    EXPECT_EQ((ClassDiagram::Class{"List", std::nullopt, {}, {}}).label(), "List");
    EXPECT_EQ((ClassDiagram::Class{"List", QStringLiteral("T"), {}, {}}).label(), "List<T>");
    EXPECT_EQ((ClassDiagram::Class{"List", QString(), {}, {}}).label(), "List<>");
    EXPECT_EQ((ClassDiagram::Class{"Map", QStringLiteral("K,List~V~"), {}, {}}).label(), "Map<K,List<V>>");
    using R = ClassDiagram::RelationKind;
    for (R kind : {R::inheritance, R::realization, R::composition, R::aggregation, R::association,
                   R::dependency, R::link})
        EXPECT_EQ(ClassDiagram::dashed(kind), kind == R::realization || kind == R::dependency);
}

TEST(GraphModels, EqualityCoversEveryField)
{
    Flowchart::Edge a{"A", "B", std::nullopt, false, true, false, Flowchart::Edge::Head::arrow,
                      false, false, 1};
    Flowchart::Edge longer = a;
    longer.length = 2;
    EXPECT_NE(a, longer);
    Flowchart one;
    one.nodes = {{"A", "A", Flowchart::NodeShape::rectangle}, {"B", "B", Flowchart::NodeShape::rectangle}};
    Flowchart swapped = one;
    std::swap(swapped.nodes[0], swapped.nodes[1]);
    EXPECT_NE(one, swapped);
    EXPECT_EQ(qHash(one), qHash(Flowchart(one)));

    using Event = SequenceDiagram::Event;
    EXPECT_NE((Event{Event::Divider{0, std::nullopt}}), (Event{Event::Divider{0, QString()}}));
    EXPECT_NE(qHash(Event{Event::Divider{0, std::nullopt}}), qHash(Event{Event::Divider{0, QString()}}));
    EXPECT_NE((Event{Event::Activate{"A"}}), (Event{Event::Deactivate{"A"}}));
}

// "é" precomposed (U+00E9) and as "e" followed by U+0301: one text, two spellings.
const QString composed = QString::fromUtf16(u"Caf\u00e9");
const QString decomposed = QString::fromUtf16(u"Cafe\u0301");

template<typename T>
void expectEqualAndHashedAlike(const T &a, const T &b, const char *what)
{
    EXPECT_TRUE(a == b) << what;
    EXPECT_FALSE(a != b) << what;
    EXPECT_EQ(qHash(a, 11), qHash(b, 11)) << what;
}

TEST(GraphModels, TextsAreEqualAfterNFCNormalisation)
{
    ASSERT_NE(composed, decomposed);
    auto flowchart = [](const QString &text) {
        Flowchart f;
        f.nodes = {{text, text, Flowchart::NodeShape::rectangle}};
        f.edges = {{text, u"B"_qs, text, false, true, false, Flowchart::Edge::Head::arrow, false, false, 1}};
        f.subgraphs = {{u"s"_qs, text, {text}, {}, std::nullopt}};
        return f;
    };
    expectEqualAndHashedAlike(flowchart(composed), flowchart(decomposed), "flowchart");

    auto sequence = [](const QString &text) {
        using Event = SequenceDiagram::Event;
        SequenceDiagram d;
        d.participants = {{text, text, false, SequenceDiagram::Participant::Kind::participant}};
        d.boxes = {{text, {text}}};
        d.events = {Event{Event::Activate{text}}, Event{Event::Divider{0, text}}};
        return d;
    };
    expectEqualAndHashedAlike(sequence(composed), sequence(decomposed), "sequence");

    auto er = [](const QString &text) {
        return ERDiagram{{{text, {{u"int"_qs, text, {}}}}}, {{text, text, {}, {}, text, true}}};
    };
    expectEqualAndHashedAlike(er(composed), er(decomposed), "entity relationship");

    auto state = [](const QString &text) {
        StateDiagram nested;
        nested.nodes = {{text, text, {}}};
        StateDiagram d;
        d.nodes = {{u"outer"_qs, u"outer"_qs, StateDiagram::Kind::composite(nested)}};
        return d;
    };
    expectEqualAndHashedAlike(state(composed), state(decomposed), "nested state");

    auto cynefin = [](const QString &text) {
        CynefinDiagram d;
        d.items.insert(CynefinDiagram::Domain::clear, {text});
        return d;
    };
    expectEqualAndHashedAlike(cynefin(composed), cynefin(decomposed), "cynefin");

    auto tree = [](const QString &text) {
        return TreeViewDiagram{{{u"root"_qs, std::nullopt, true, {{text, text, false, {}}}}}};
    };
    expectEqualAndHashedAlike(tree(composed), tree(decomposed), "tree view");

    auto source = [](const QString &text) { return QString(u"graph TD\nA["_qs + text + u"] --> B"_qs); };
    const auto fromComposed = MermaidParser::parse(source(composed));
    const auto fromDecomposed = MermaidParser::parse(source(decomposed));
    ASSERT_TRUE(fromComposed && fromDecomposed);
    expectEqualAndHashedAlike(*fromComposed, *fromDecomposed, "parsed diagram");

    // Texts that differ after normalisation stay different.
    const QString plain = u"Cafe"_qs;
    EXPECT_FALSE(flowchart(composed) == flowchart(plain));
    EXPECT_NE(qHash(flowchart(composed), 11), qHash(flowchart(plain), 11));
}

TEST(DiagramMetadataSplit, TakesMetadataLinesOut)
{
    struct Case
    {
        const char *source;
        const char *body;
        std::optional<QString> title;
        std::optional<QString> accTitle;
        std::optional<QString> accDescr;
    };
    const Case cases[] = {
        {"accTitle: Sales\ngraph", "graph", std::nullopt, QStringLiteral("Sales"), std::nullopt},
        {"ACCTITLE  : Sales", "", std::nullopt, QStringLiteral("Sales"), std::nullopt},
        {"accTitle\naccTitleX: y", "accTitle\naccTitleX: y", std::nullopt, std::nullopt, std::nullopt},
        {"accTitle: a\naccTitle:   ", "", std::nullopt, std::nullopt, std::nullopt},
        {"accDescr {\nfirst line\nsecond } lost\nx", "x", std::nullopt, std::nullopt, QStringLiteral("first line second")},
        {"accDescr { a few words }", "", std::nullopt, std::nullopt, QStringLiteral("a few words")},
        {"accDescr: {", "", std::nullopt, std::nullopt, QStringLiteral("{")},
        {"---\ntitle: \"Q3 plan\"\nconfig:\n  theme: x\n---\ngraph", "graph", QStringLiteral("Q3 plan"), std::nullopt, std::nullopt},
        {"---\n  title: no\nTitle: 'yes'\n---", "", QStringLiteral("yes"), std::nullopt, std::nullopt},
        {"---\ntitle: \"\"\n---", "", QString(), std::nullopt, std::nullopt},
        {"---\ngraph", "---\ngraph", std::nullopt, std::nullopt, std::nullopt},
        {"graph\ntitle: stays", "graph\ntitle: stays", std::nullopt, std::nullopt, std::nullopt},
        {"accTitle: crlf\r\ngraph\r\n", "graph\n", std::nullopt, QStringLiteral("crlf"), std::nullopt},
        {"  accTitle: Sp\n  a --> b\n\nAccDescr: D\nA", "  a --> b\n\nA", std::nullopt, QStringLiteral("Sp"),
         QStringLiteral("D")},
        {"", "", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto split = DiagramMetadata::split(QString::fromUtf8(c.source));
        EXPECT_EQ(split.body, QString::fromUtf8(c.body)) << c.source;
        EXPECT_EQ(split.metadata.title, c.title) << c.source;
        EXPECT_EQ(split.metadata.accessibilityTitle, c.accTitle) << c.source;
        EXPECT_EQ(split.metadata.accessibilityDescription, c.accDescr) << c.source;
        // The three readings agree: the body is the kept lines joined, the metadata the same.
        const auto extracted = DiagramMetadata::extract(QString::fromUtf8(c.source));
        QStringList kept;
        for (const auto &line : extracted.lines)
            kept.append(line.text);
        EXPECT_EQ(kept.join(u'\n'), split.body) << c.source;
        EXPECT_EQ(extracted.metadata, split.metadata) << c.source;
        EXPECT_EQ(DiagramMetadata::parse(QString::fromUtf8(c.source)), split.metadata) << c.source;
    }
    const auto extracted = DiagramMetadata::extract(u"---\ntitle: T\na: b\nc: d\n---\ngraph");
    ASSERT_EQ(extracted.lines.size(), 1);
    EXPECT_EQ(extracted.lines.first().number, 6);
    EXPECT_TRUE(DiagramMetadata::split(u"graph\nA").metadata.isEmpty());
}

} // namespace
