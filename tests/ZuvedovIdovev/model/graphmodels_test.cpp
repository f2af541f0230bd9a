#include "ZuvedovIdovev/model/classdiagram.h"
#include "ZuvedovIdovev/model/diagrammetadata.h"
#include "ZuvedovIdovev/model/erdiagram.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/model/sequencediagram.h"
#include "ZuvedovIdovev/model/statediagram.h"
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
    };
    for (const Case &c : cases) {
        const auto split = DiagramMetadata::split(QString::fromUtf8(c.source));
        EXPECT_EQ(split.body, QString::fromUtf8(c.body)) << c.source;
        EXPECT_EQ(split.metadata.title, c.title) << c.source;
        EXPECT_EQ(split.metadata.accessibilityTitle, c.accTitle) << c.source;
        EXPECT_EQ(split.metadata.accessibilityDescription, c.accDescr) << c.source;
    }
    const auto extracted = DiagramMetadata::extract(u"---\ntitle: T\na: b\nc: d\n---\ngraph");
    ASSERT_EQ(extracted.lines.size(), 1);
    EXPECT_EQ(extracted.lines.first().number, 6);
    EXPECT_TRUE(DiagramMetadata::split(u"graph\nA").metadata.isEmpty());
}

} // namespace
