#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/ganttlayout.h"
#include "ZuvedovIdovev/layout/charts/journeylayout.h"
#include "ZuvedovIdovev/layout/charts/kanbanlayout.h"
#include "ZuvedovIdovev/layout/charts/timelinelayout.h"

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace rowchartlayout_test {

using namespace ChartLayoutTesting;

GanttChart::Task task(double start, double length, const QString &section = {},
                      bool milestone = false)
{
    GanttChart::Task t;
    t.label = u"t"_qs;
    t.section = section;
    t.start = start;
    t.length = length;
    t.isMilestone = milestone;
    return t;
}

TEST(GanttLayout, UnitWidthAndTickStepFollowTheSpan)
{
    struct Case
    {
        double span;
        double unit;
        QStringList ticks;
    };
    const Case cases[] = {
        {10, 36, {u"0"_qs, u"3"_qs, u"6"_qs, u"9"_qs}},
        {200, 3, {u"0"_qs, u"50"_qs, u"100"_qs, u"150"_qs, u"200"_qs}},
        {120, 3, {u"0"_qs, u"30"_qs, u"60"_qs, u"90"_qs, u"120"_qs}},
        {1e12, 3, {u"0"_qs, u"250000000000"_qs, u"500000000000"_qs, u"750000000000"_qs,
                   u"1000000000000"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.span);
        const GanttLayout layout = layoutGantt({std::nullopt, {task(0, c.span)}, {}}, fakeMeasure());
        EXPECT_DOUBLE_EQ(layout.bars[0].frame.width(), c.unit * c.span);
        QStringList labels;
        for (const GanttLayout::Tick &tick : layout.ticks)
            labels.append(tick.label);
        EXPECT_EQ(labels, c.ticks);
    }
}

TEST(GanttLayout, BarsMilestonesAndSectionRuns)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        GanttChart chart;
        chart.sections = {u"A"_qs, u"B"_qs};
        chart.tasks = {task(0, 0, u"A"_qs), task(2, 0, u"B"_qs, true), task(-3, 4, u"A"_qs),
                       task(1, 1, u"X"_qs), task(1, 1)};
        const GanttLayout layout = layoutGantt(chart, fakeMeasure());
        const double row = 24 * scale;
        const double g = layout.labelGutter;
        EXPECT_DOUBLE_EQ(g, 40 + 24);
        expectRect(layout.bars[0].frame, g, 14 + (row - 14) / 2, 3, 14);
        expectRect(layout.bars[1].frame, g + 2 * 36 - 7, 14 + row + (row - 14) / 2, 14, 14);
        EXPECT_LT(layout.bars[2].frame.left(), g);
        expectPoint(layout.bars[1].labelPoint, g - 8, 14 + row * 1.5);
        ASSERT_EQ(layout.sections.size(), 4);
        EXPECT_EQ(layout.sections[0].colorIndex, 0);
        EXPECT_EQ(layout.sections[1].colorIndex, 1);
        EXPECT_EQ(layout.sections[2].colorIndex, 0);
        EXPECT_EQ(layout.sections[3].name, u"X"_qs);
        EXPECT_EQ(layout.sections[3].colorIndex, 0);
        expectRect(layout.sections[2].frame, 14, 14 + 2 * row, g - 14 + 36 * 2, row);
        EXPECT_DOUBLE_EQ(layout.size.height(), 14 + 5 * row + 18 * scale + 14);
    }
}

TEST(GanttLayout, AWideLabelStopsAtTheGutterCap)
{
    GanttChart chart;
    chart.tasks = {task(0, 1)};
    chart.tasks[0].label = u"wide"_qs;
    const GanttLayout layout = layoutGantt(chart, fakeMeasure({{u"wide"_qs, 500}}));
    EXPECT_DOUBLE_EQ(layout.labelGutter, 204);
}

TEST(TimelineLayout, SectionsBandsAndEventColours)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        Timeline timeline;
        timeline.sections = {u"S"_qs};
        timeline.periods = {{u"p0"_qs, u"S"_qs, {u"e1"_qs, u"e2"_qs}},
                            {u"p1"_qs, u"U"_qs, {u"e3"_qs}},
                            {u"p2"_qs, QString(), {}},
                            {u"p3"_qs, u"S"_qs, {u"e4"_qs}}};
        const TimelineLayout layout = layoutTimeline(timeline, fakeMeasure());
        const double spine = 14 + 32 + 12;
        EXPECT_DOUBLE_EQ(layout.spineX, spine);
        const double header = 22 * scale;
        const double event = 24 * scale;
        expectPoint(layout.periods[0].dot, spine, 14 + header + 12 * scale);
        expectRect(layout.periods[0].events[1].frame, spine + 16, 14 + header + event + 6, 60,
                   event);
        EXPECT_EQ(layout.periods[0].events[0].colorIndex, 0);
        // An unlisted section colours its events by the period's own index, its band by 0.
        EXPECT_EQ(layout.periods[1].events[0].colorIndex, 1);
        ASSERT_EQ(layout.sections.size(), 3);
        EXPECT_EQ(layout.sections[1].name, u"U"_qs);
        EXPECT_EQ(layout.sections[1].colorIndex, 0);
        const double afterFirst = 14 + header + 2 * event + 6 + 16;
        expectRect(layout.sections[0].frame, 14, 14, spine + 16 + 60 - 14, afterFirst - 8 - 14);
        // The period without events takes one event row.
        const double p2 = layout.periods[2].dot.y() - 12 * scale;
        EXPECT_DOUBLE_EQ(layout.periods[3].dot.y() - 12 * scale - header, p2 + event + 16);
        EXPECT_DOUBLE_EQ(layout.spineTop, layout.periods[0].dot.y());
        EXPECT_DOUBLE_EQ(layout.spineBottom, layout.periods[3].dot.y());
        const double bottom = layout.periods[3].events[0].frame.bottom();
        EXPECT_DOUBLE_EQ(layout.sections[2].frame.bottom(), bottom + 8);
        EXPECT_DOUBLE_EQ(layout.size.height(), bottom + 14);
    }
}

TEST(TimelineLayout, LongTextsStopAtTheirCaps)
{
    const TimelineLayout layout = layoutTimeline(
        {std::nullopt, {{u"label"_qs, QString(), {u"event"_qs}}}, {}},
        fakeMeasure({{u"label"_qs, 900}, {u"event"_qs, 900}}));
    EXPECT_DOUBLE_EQ(layout.spineX, 14 + 120 + 12);
    EXPECT_DOUBLE_EQ(layout.periods[0].events[0].frame.width(), 300);
}

// The characters of a text, without its spaces and line breaks.
QString withoutSpaces(const QString &text)
{
    return singleLineLabel(text).remove(u' ');
}

// Texts wider than their room wrap: every line fits (a period label, drawn semibold, with room
// for the wider face), the lines keep every character, cards grow a line pitch per extra line and
// stack 6 apart, and a period whose label takes more lines than its events leaves room for it.
struct TimelineWrapCase
{
    const char *name;
    Timeline timeline;
    QList<qsizetype> eventLines; // per event, periods in order
    QList<qsizetype> labelLines; // per period
};

class TimelineWrapping : public ::testing::TestWithParam<TimelineWrapCase>
{
};

TEST_P(TimelineWrapping, LinesFitTheirBoxesAndBoxesTheirLines)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const TextMeasure measure = [](const QString &text, double size) {
            return fakeMeasure()(text, size * DiagramTextScale::current());
        };
        const TimelineLayout layout = layoutTimeline(GetParam().timeline, measure);
        EXPECT_DOUBLE_EQ(layout.linePitch, 14 * scale);
        const QRectF canvas(QPointF(0, 0), layout.size);
        qsizetype e = 0;
        double previousEnd = 0;
        for (qsizetype p = 0; p < layout.periods.size(); ++p) {
            const auto &period = layout.periods[p];
            const auto &model = GetParam().timeline.periods[p];
            ASSERT_LT(p, GetParam().labelLines.size());
            EXPECT_EQ(period.labelLines.size(), GetParam().labelLines[p]) << p;
            EXPECT_EQ(withoutSpaces(period.labelLines.join(u' ')), withoutSpaces(model.label));
            for (const QString &line : period.labelLines) {
                const double drawn = 1.25 * measure(line, 10.5).width();
                EXPECT_LE(drawn, period.labelPoint.x() - 14) << line.toStdString(); // inside the band
            }
            const double labelBottom = period.labelPoint.y() + double(period.labelLines.size() - 1) * layout.linePitch;
            if (p > 0) {
                EXPECT_GE(period.dot.y() - 12 * scale, previousEnd + 16 - 1e-9);
            }
            previousEnd = std::max(labelBottom + 12 * scale, period.dot.y() + 12 * scale);
            for (qsizetype i = 0; i < period.events.size(); ++i, ++e) {
                const auto &event = period.events[i];
                ASSERT_LT(e, GetParam().eventLines.size());
                EXPECT_EQ(event.lines.size(), GetParam().eventLines[e]) << event.text.toStdString();
                EXPECT_EQ(withoutSpaces(event.lines.join(u' ')), withoutSpaces(event.text));
                for (const QString &line : event.lines)
                    EXPECT_LE(measure(line, 10.5).width(), event.frame.width() - 20) << line.toStdString();
                const double lines = double(std::max<qsizetype>(event.lines.size(), 1));
                EXPECT_DOUBLE_EQ(event.frame.height(), 24 * scale + (lines - 1) * 14 * scale);
                if (i > 0) {
                    EXPECT_DOUBLE_EQ(event.frame.top(), period.events[i - 1].frame.bottom() + 6);
                }
                EXPECT_TRUE(canvas.contains(event.frame));
                previousEnd = std::max(previousEnd, event.frame.bottom());
            }
        }
        EXPECT_EQ(e, GetParam().eventLines.size());
        EXPECT_DOUBLE_EQ(layout.size.height(), previousEnd + 14);
    }
}

// The measure gives a character half the font size, at the text scale: at 10.5 a card at its cap
// holds 53 characters a line, a label column at its cap 18.
INSTANTIATE_TEST_SUITE_P(
    Table, TimelineWrapping,
    ::testing::Values(
        TimelineWrapCase{"shortTextsKeepOneLine",
                         {std::nullopt, {{u"2002"_qs, QString(), {u"LinkedIn"_qs, u"Google"_qs}}}, {}},
                         {1, 1}, {1}},
        TimelineWrapCase{"longEventWrapsBetweenWords",
                         {std::nullopt,
                          {{u"2002"_qs, QString(),
                            {u"A professional networking service for people looking for work and for the "
                             "recruiters who look for them"_qs,
                             u"short"_qs}},
                           {u"2004"_qs, QString(), {u"next"_qs}}},
                          {}},
                         {2, 1, 1}, {1, 1}},
        TimelineWrapCase{"wordWiderThanTheCardIsCut",
                         {std::nullopt, {{u"x"_qs, QString(), {QString(120, u'w')}}}, {}}, {3}, {1}},
        TimelineWrapCase{"tallLabelPushesTheNextPeriodDown",
                         {std::nullopt,
                          {{u"the long years of the early internet and its first social sites"_qs, QString(),
                            {u"one"_qs}},
                           {u"later"_qs, QString(), {u"two"_qs}}},
                          {}},
                         {1, 1}, {4, 1}},
        TimelineWrapCase{"explicitBreaksAreKept",
                         {std::nullopt, {{u"a<br>b"_qs, QString(), {u"first<br/>second"_qs, QString()}}}, {}},
                         {2, 0}, {2}}),
    [](const auto &info) { return std::string(info.param.name); });

// The title is centred on the canvas: one wider than the timeline widens the canvas to hold it
// (drawn semibold) with the margins; a short one leaves the width to the cards.
TEST(TimelineLayout, ATitleWiderThanTheTimelineWidensTheCanvas)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const Timeline::Period period{u"2002"_qs, QString(), {u"event"_qs}};
        const TimelineLayout narrow = layoutTimeline({u"T"_qs, {period}, {}}, fakeMeasure());
        const TimelineLayout wide = layoutTimeline({u"wide"_qs, {period}, {}}, fakeMeasure({{u"wide"_qs, 400}}));
        EXPECT_DOUBLE_EQ(narrow.size.width(), narrow.periods[0].events[0].frame.right() + 14);
        EXPECT_DOUBLE_EQ(wide.size.width(), 1.25 * 400 + 28);
        EXPECT_DOUBLE_EQ(wide.size.height(), narrow.size.height());
    }
}

TEST(JourneyLayout, RowsSectionsAndActors)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        UserJourney journey;
        journey.sections = {u"A"_qs, u"B"_qs};
        journey.tasks = {{u"t0"_qs, 5, {u"Me"_qs, u"You"_qs}, u"A"_qs},
                         {u"t1"_qs, 1, {}, u"B"_qs},
                         {u"t2"_qs, 3, {}, u"A"_qs},
                         {u"t3"_qs, 2, {}, QString()}};
        const JourneyLayout layout = layoutJourney(journey, fakeMeasure());
        EXPECT_EQ(layout.tasks[0].actors, u"Me, You"_qs);
        EXPECT_EQ(layout.tasks[1].actors, QString());
        const double labelX = 22 + 22 * scale + 12;
        const double header = 22 * scale;
        const double row = 32 * scale;
        expectPoint(layout.tasks[0].labelPoint, labelX, 14 + header + row / 2);
        expectPoint(layout.tasks[0].scoreCenter, 22 + 11 * scale, 14 + header + row / 2);
        ASSERT_EQ(layout.sections.size(), 3);
        EXPECT_EQ(layout.sections[0].colorIndex, layout.sections[2].colorIndex);
        expectRect(layout.sections[0].frame, 14, 14, layout.size.width() - 28, header + row);
        // The task without a section has no band and no header strip.
        EXPECT_DOUBLE_EQ(layout.tasks[3].labelPoint.y(), 14 + 3 * (header + row) + row / 2);
        EXPECT_DOUBLE_EQ(layout.size.height(), 14 + 3 * header + 4 * row + 14);
        EXPECT_DOUBLE_EQ(layout.scoreDiameter, 22 * scale);
    }
}

TEST(KanbanLayout, WrapKeepsAtMostFourLines)
{
    const TextMeasure measure = fakeMeasure();
    // Two five-letter words fit a width of 66 (11 characters), three do not.
    EXPECT_EQ(wrapKanbanText(u"aaaaa bbbbb ccccc ddddd eeeee fffff"_qs, measure, 4, 66),
              (QList<QString>{u"aaaaa bbbbb"_qs, u"ccccc ddddd"_qs, u"eeeee fffff"_qs}));
    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(u"w%1xx"_qs.arg(i % 10));
    const QList<QString> lines = wrapKanbanText(twenty.join(u' '), measure, 4, 66);
    EXPECT_EQ(lines, (QList<QString>{u"w0xx w1xx"_qs, u"w2xx w3xx"_qs, u"w4xx w5xx"_qs, u"w6xx"_qs}));
    EXPECT_EQ(wrapKanbanText(u"   "_qs, measure, 4, 66), QList<QString>{u"   "_qs});
}

TEST(KanbanLayout, ColumnsAndCardsStackDownwards)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        KanbanBoard board;
        board.columns = {{u"Todo"_qs, {{u"one"_qs, std::nullopt, std::nullopt},
                                       {u"two"_qs, u"T-1"_qs, u"high"_qs}}},
                         {u"Done"_qs, {}}};
        const KanbanLayout layout = layoutKanban(board, fakeMeasure());
        const double width = 172 * scale;
        expectRect(layout.columns[1].headerFrame, 14 + width + 12, 14, width, 30 * scale);
        const double first = 14 + 30 * scale + 8;
        expectRect(layout.cards[0].frame, 14, first, width, 15 * scale + 18);
        expectRect(layout.cards[1].frame, 14, first + 15 * scale + 18 + 8, width,
                   15 * scale + 18 + 14 * scale);
        EXPECT_EQ(layout.cards[1].ticket, u"T-1"_qs);
        EXPECT_DOUBLE_EQ(layout.size.width(), 2 * (width + 12) + 14 - 12 + 14);
        EXPECT_DOUBLE_EQ(layout.size.height(), 14 + layout.cards[1].frame.bottom());
    }
}

} // namespace rowchartlayout_test
