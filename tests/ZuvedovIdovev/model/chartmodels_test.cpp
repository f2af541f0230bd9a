#include "ZuvedovIdovev/model/kanbanboard.h"
#include "ZuvedovIdovev/model/mindmap.h"
#include "ZuvedovIdovev/model/packetdiagram.h"
#include "ZuvedovIdovev/model/piechart.h"
#include "ZuvedovIdovev/model/quadrantchart.h"
#include "ZuvedovIdovev/model/timeline.h"
#include "ZuvedovIdovev/model/userjourney.h"
#include "ZuvedovIdovev/model/xychart.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ZuvedovIdovev;

namespace {

template<typename T>
void expectSame(const T &a, const T &b)
{
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a, 7), qHash(b, 7));
}

template<typename T>
void expectDifferent(const T &a, const T &b)
{
    EXPECT_FALSE(a == b);
    EXPECT_NE(qHash(a, 7), qHash(b, 7));
}

TEST(ChartModels, PieEqualityFollowsEveryField)
{
    const PieChart base{u"Pets"_qs, {{u"Dogs"_qs, 3}, {u"Cats"_qs, 2}}};
    PieChart otherValue = base;
    otherValue.slices[1].value = 2.5;
    PieChart emptyTitle = base;
    emptyTitle.title = QString();
    PieChart noTitle = base;
    noTitle.title.reset();
    expectSame(base, PieChart(base));
    expectDifferent(base, otherValue);
    expectDifferent(noTitle, emptyTitle);
}

TEST(ChartModels, SameSourceGivesEqualDiagrams)
{
    const auto a = MermaidParser::parse(u"pie title P\nA: 1\nB: 2");
    const auto b = MermaidParser::parse(u"pie title P\r\nA: 1\r\nB: 2\r\n");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(qHash(*a), qHash(*b));
}

TEST(ChartModels, NotANumberEqualsNotANumberWhetherOrNotStorageIsShared)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const PieChart withNaN{std::nullopt, {{u"A"_qs, nan}}};
    const PieChart shared = withNaN; // the slice list shares storage with withNaN
    const PieChart rebuilt{std::nullopt, {{u"A"_qs, nan}}};
    const PieChart otherPayload{std::nullopt, {{u"A"_qs, -std::nan("7")}}};
    expectSame(withNaN, shared);
    expectSame(withNaN, rebuilt);
    expectSame(withNaN, otherPayload);
    expectDifferent(withNaN, PieChart{std::nullopt, {{u"A"_qs, 0.0}}});
    const PieChart zero{std::nullopt, {{u"A"_qs, 0.0}}};
    const PieChart minusZero{std::nullopt, {{u"A"_qs, -0.0}}};
    expectSame(zero, minusZero);

    // Lists of numbers and optional numbers follow the same rule.
    const XYChart chart{std::nullopt, std::nullopt, {u"1"_qs}, std::nullopt, nan, std::nullopt,
                        {{XYChart::SeriesKind::line, {1, nan}}}};
    XYChart copied = chart;
    copied.series.detach();
    copied.series[0].values = QList<double>{1, std::nan("3")};
    expectSame(chart, XYChart(chart));
    expectSame(chart, copied);
}

TEST(ChartModels, TreesCompareAtEveryDepth)
{
    const Mindmap base{{u"root"_qs, {{u"a"_qs, {{u"grandchild"_qs, {}}}}, {u"b"_qs, {}}}}};
    Mindmap changed = base;
    changed.root.children[0].children[0].label = u"other"_qs;
    expectSame(base, Mindmap(base));
    expectDifferent(base, changed);
    // Copies are independent values.
    EXPECT_EQ(base.root.children[0].children[0].label, u"grandchild");
}

TEST(ChartModels, OptionalsAndListsDistinguishAbsentFromZero)
{
    XYChart absent{std::nullopt, std::nullopt, {u"1"_qs}, std::nullopt, std::nullopt,
                   std::nullopt, {{XYChart::SeriesKind::bar, {1}}}};
    XYChart zero = absent;
    zero.yMin = 0.0;
    expectDifferent(absent, zero);
    XYChart line = absent;
    line.series[0].kind = XYChart::SeriesKind::line;
    expectDifferent(absent, line);

    const QuadrantChart empty;
    EXPECT_EQ(empty.quadrants.size(), 4);
    for (const auto &name : empty.quadrants)
        EXPECT_FALSE(name.has_value());
    QuadrantChart named = empty;
    named.quadrants[3] = QString();
    expectDifferent(empty, named);
}

TEST(ChartModels, ElementFieldsAllTakePart)
{
    const KanbanBoard board{{{u"Todo"_qs, {{u"c"_qs, u"1"_qs, std::nullopt}}}}};
    KanbanBoard moved = board;
    moved.columns[0].cards[0].ticket.reset();
    moved.columns[0].cards[0].priority = u"1"_qs;
    expectDifferent(board, moved);

    const UserJourney journey{std::nullopt, {{u"t"_qs, 3, {u"Me"_qs}, u""_qs}}, {}};
    UserJourney scored = journey;
    scored.tasks[0].score = 4;
    expectDifferent(journey, scored);

    const Timeline timeline{std::nullopt, {{u"2021"_qs, u""_qs, {u"a"_qs, u"b"_qs}}}, {}};
    Timeline reordered = timeline;
    reordered.periods[0].events = {u"b"_qs, u"a"_qs};
    expectDifferent(timeline, reordered);

    const PacketDiagram packet{std::nullopt, {{0, 7, u"A"_qs}}};
    PacketDiagram wider = packet;
    wider.fields[0].endBit = 8;
    expectDifferent(packet, wider);
}

} // namespace
