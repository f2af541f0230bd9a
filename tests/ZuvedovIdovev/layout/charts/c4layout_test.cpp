#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/c4layout.h"

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace c4layout_test {

using namespace ChartLayoutTesting;

using Kind = C4Diagram::ElementKind;

C4Diagram::Element element(const QString &alias, Kind kind = Kind::system, bool external = false)
{
    C4Diagram::Element e;
    e.alias = alias;
    e.label = alias;
    e.kind = kind;
    e.external = external;
    return e;
}

C4Diagram::Relation relation(const QString &from, const QString &to, const QString &label = {},
                             std::optional<QString> technology = std::nullopt)
{
    return {from, to, label, technology};
}

TEST(C4Layout, WrapBreaksAtSpacesAndEndsACutTextWithAnEllipsis)
{
    const TextMeasure measure = fakeMeasure(); // 6 per character at 12 points
    // A width of 60 holds ten characters.
    EXPECT_EQ(wrapC4Text(u"aaaa bbbb cccc"_qs, 12, 60, 4, measure),
              (QList<QString>{u"aaaa bbbb"_qs, u"cccc"_qs}));
    EXPECT_EQ(wrapC4Text(u"  "_qs, 12, 60, 4, measure), QList<QString>{});
    EXPECT_EQ(wrapC4Text(u"aaaa bbbb cccc dddd eeee"_qs, 12, 60, 2, measure),
              (QList<QString>{u"aaaa bbbb"_qs, u"cccc dddd…"_qs}));
    // A single long word on the last line loses characters down to what fits with the ellipsis.
    EXPECT_EQ(wrapC4Text(u"aaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbb cccc"_qs, 12, 60, 2, measure),
              (QList<QString>{u"aaaa"_qs, u"bbbbbbbbb…"_qs}));
    // One character stays even when nothing fits.
    EXPECT_EQ(wrapC4Text(u"xx yy zz"_qs, 12, 3, 1, measure), QList<QString>{u"x…"_qs});
    // A long word alone stays whole.
    EXPECT_EQ(wrapC4Text(u"bbbbbbbbbbbbbbbbbbbb"_qs, 12, 60, 1, measure),
              QList<QString>{u"bbbbbbbbbbbbbbbbbbbb"_qs});
}

TEST(C4Layout, WrappingAVeryLongWordMeasuresLogarithmicallyOften)
{
    auto log = std::make_shared<MeasureLog>();
    const QString word(20000, u'x');
    const QList<QString> lines = wrapC4Text(u"a "_qs + word + u" b"_qs, 12, 60,
                                            1, loggingMeasure(log));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], u"a…"_qs);
    const QList<QString> cut = wrapC4Text(word + u" b"_qs, 12, 60, 1, loggingMeasure(log));
    EXPECT_EQ(cut, QList<QString>{QString(9, u'x') + u"…"_qs});
    EXPECT_LT(log->calls, 60);
}

TEST(C4Layout, RowsFollowTheRelationsAndHoldAtMostSixBoxes)
{
    QList<C4Diagram::Element> thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen.append(element(u"e%1"_qs.arg(i)));
    const C4Layout grid = layoutC4(std::nullopt, thirteen, {}, fakeMeasure());
    EXPECT_DOUBLE_EQ(grid.boxes[0].frame.top(), 28);
    EXPECT_DOUBLE_EQ(grid.boxes[6].frame.top(), grid.boxes[0].frame.bottom() + 62);
    EXPECT_DOUBLE_EQ(grid.boxes[12].frame.center().x(), grid.size.width() / 2);
    EXPECT_DOUBLE_EQ(grid.size.width(), 6 * 176 + 5 * 26 + 32);

    const QList<C4Diagram::Element> abc{element(u"a"_qs, Kind::person), element(u"b"_qs),
                                        element(u"c"_qs, Kind::container, true)};
    const C4Layout chain = layoutC4(std::nullopt, abc,
                                    {relation(u"a"_qs, u"b"_qs), relation(u"b"_qs, u"c"_qs)},
                                    fakeMeasure());
    EXPECT_LT(chain.boxes[0].frame.top(), chain.boxes[1].frame.top());
    EXPECT_LT(chain.boxes[1].frame.top(), chain.boxes[2].frame.top());
    EXPECT_EQ(chain.boxes[0].stereotype, u"«Person»"_qs);
    EXPECT_EQ(chain.boxes[2].stereotype, u"«External Container»"_qs);
    EXPECT_EQ(chain.boxes[2].colorIndex, 2);
    EXPECT_TRUE(chain.boxes[0].isPerson);

    const C4Layout cycle = layoutC4(std::nullopt, abc,
                                    {relation(u"a"_qs, u"b"_qs), relation(u"b"_qs, u"a"_qs)},
                                    fakeMeasure());
    EXPECT_DOUBLE_EQ(cycle.boxes[0].frame.top(), 28);
    EXPECT_DOUBLE_EQ(cycle.boxes[2].frame.top(), 28);
    EXPECT_GT(cycle.boxes[1].frame.top(), 28);
}

TEST(C4Layout, BoxHeightsAndLinesGrowWithTheTextScale)
{
    for (const double scale : {0.5, 1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const double s = std::max(scale, 1.0);
        C4Diagram::Element e = element(u"a"_qs, Kind::container);
        e.technology = u"Rust and C"_qs;
        e.descr = u"short"_qs;
        C4Diagram::Element emptyTech = element(u"b"_qs);
        emptyTech.technology = QString();
        const C4Layout layout = layoutC4(u"T"_qs, {e, emptyTech}, {}, fakeMeasure());
        EXPECT_EQ(layout.boxes[0].detailLines, (QList<QString>{u"[Rust and C]"_qs, u"short"_qs}));
        EXPECT_TRUE(layout.boxes[1].detailLines.isEmpty());
        EXPECT_DOUBLE_EQ(layout.boxes[0].frame.width(), 176 * s);
        EXPECT_DOUBLE_EQ(layout.boxes[0].frame.height(), 16 * s + 13 * s + 13 + 2 * 13 * s + 4 + 10);
        EXPECT_DOUBLE_EQ(layout.boxes[1].frame.height(), 16 * s + 13 * s + 13 + 10);
        EXPECT_DOUBLE_EQ(layout.boxes[0].frame.top(), 24 * s + 28);
        EXPECT_DOUBLE_EQ(layout.boxes[1].frame.left() - layout.boxes[0].frame.right(), 26);
    }
}

TEST(C4Layout, TallDrawingsRetryWithFewerLines)
{
    QString longText;
    for (int i = 0; i < 400; ++i)
        longText += u"word "_qs;
    QList<C4Diagram::Element> elements;
    QList<C4Diagram::Relation> relations;
    for (int i = 0; i < 20; ++i) {
        C4Diagram::Element e = element(u"e%1"_qs.arg(i));
        e.label = longText;
        e.descr = longText;
        elements.append(e);
        if (i > 0)
            relations.append(relation(u"e%1"_qs.arg(i - 1), u"e%1"_qs.arg(i)));
    }
    const C4Pass first = layoutC4Pass(std::nullopt, elements, relations, fakeMeasure(), 4, 12);
    EXPECT_GT(first.naturalHeight, 3999);
    const C4Layout layout = layoutC4(std::nullopt, elements, relations, fakeMeasure());
    EXPECT_EQ(layout.boxes[0].titleLines.size(), 2);
    EXPECT_EQ(layout.boxes[0].detailLines.size(), 3);
    EXPECT_TRUE(layout.boxes[0].titleLines[1].endsWith(u"…"_qs));
    EXPECT_LE(layout.size.height(), 3999);
}

TEST(C4Layout, RelationRoutesUseChannelsAndSideLanes)
{
    // Rows: a; b c; d; e (ranks from the relations).
    const QList<C4Diagram::Element> elements{element(u"a"_qs), element(u"b"_qs), element(u"c"_qs),
                                             element(u"d"_qs), element(u"e"_qs)};
    QList<C4Diagram::Relation> relations{relation(u"a"_qs, u"b"_qs), relation(u"a"_qs, u"c"_qs),
                                         relation(u"b"_qs, u"d"_qs), relation(u"d"_qs, u"e"_qs),
                                         relation(u"a"_qs, u"e"_qs, u"far"_qs, u"gRPC"_qs),
                                         relation(u"e"_qs, u"a"_qs, QString(), QString()),
                                         relation(u"a"_qs, u"a"_qs),
                                         relation(u"a"_qs, u"nobody"_qs)};
    const C4Layout layout = layoutC4(std::nullopt, elements, relations, fakeMeasure());
    ASSERT_EQ(layout.edges.size(), 6);
    const QRectF a = layout.boxes[0].frame;
    const QRectF b = layout.boxes[1].frame;
    const QRectF e = layout.boxes[4].frame;
    // From a's bottom side across the gap below a's row to b's top side.
    const auto &ab = layout.edges[0].points;
    ASSERT_EQ(ab.size(), 4);
    EXPECT_DOUBLE_EQ(ab[0].y(), a.bottom());
    EXPECT_DOUBLE_EQ(ab[3].y(), b.top());
    EXPECT_GT(ab[1].y(), a.bottom());
    EXPECT_LT(ab[1].y(), b.top());
    EXPECT_GT(ab[0].x(), a.left());
    EXPECT_LT(ab[0].x(), a.right());
    // Two long relations between centred boxes take the right side, lanes 0 and 1.
    ASSERT_EQ(layout.edges[4].points.size(), 6);
    EXPECT_DOUBLE_EQ(layout.edges[4].points[2].x(), layout.size.width() - 10);
    EXPECT_DOUBLE_EQ(layout.edges[5].points[2].x(), layout.size.width() - 26);
    EXPECT_EQ(layout.edges[4].label, u"far [gRPC]"_qs);
    EXPECT_EQ(layout.edges[5].label, u"[]"_qs);
    EXPECT_DOUBLE_EQ(layout.size.width(), 2 * 176 + 26 + 32 + 2 * 16 + 12);
    EXPECT_FALSE(layout.edges[0].label);
    // The label of a long relation rides its run from the lane into the target.
    EXPECT_DOUBLE_EQ(layout.edges[4].labelPoint.y(), layout.edges[4].points[4].y());
    EXPECT_LE(layout.edges[4].labelPoint.x(), layout.size.width() - 10);
    EXPECT_GE(layout.edges[4].labelPoint.x(), e.left());
}

TEST(C4Layout, SameRowRelationsRunBelowTheirRow)
{
    // Two boxes in row 0 and one in row 1, placed as the layout places them.
    const QList<QRectF> frames{{22, 28, 176, 60}, {224, 28, 176, 50}, {123, 150, 176, 40}};
    const QList<QList<qsizetype>> rows{{0, 1}, {2}};
    const QHash<QString, qsizetype> aliases{{u"x"_qs, 0}, {u"y"_qs, 1}, {u"z"_qs, 2}};
    const C4Routing twoRows = routeC4Relations({relation(u"x"_qs, u"y"_qs, u"l"_qs)}, aliases,
                                               frames, {0, 0, 1}, rows, 420, 1, fakeMeasure());
    const double below = (88 + 150) / 2.0;
    EXPECT_EQ(twoRows.edges[0].points,
              (QList<QPointF>{{110, 88}, {110, below}, {312, below}, {312, 78}}));
    expectPoint(twoRows.edges[0].labelPoint, 211, below);
    EXPECT_EQ(twoRows.leftMargin + twoRows.rightMargin, 0);

    // With no row below, the run stays inside the drawing under the row, which grows for it.
    const C4Routing oneRow = routeC4Relations({relation(u"x"_qs, u"y"_qs)}, aliases,
                                              frames.mid(0, 2), {0, 0}, {{0, 1}}, 420, 1, fakeMeasure());
    EXPECT_EQ(oneRow.edges[0].points,
              (QList<QPointF>{{110, 88}, {110, 108}, {312, 108}, {312, 78}}));
    EXPECT_FALSE(oneRow.edges[0].label);
    EXPECT_DOUBLE_EQ(oneRow.bottom, 128);
    const C4Layout layout = layoutC4(std::nullopt, {element(u"x"_qs), element(u"y"_qs)}, {}, fakeMeasure());
    EXPECT_DOUBLE_EQ(layout.size.height(), 28 + layout.boxes[0].frame.height() + 16);
}

TEST(C4Layout, LongRelationsOnTheLeftShiftEveryBox)
{
    const QList<QRectF> frames{{10, 28, 50, 40}, {10, 130, 50, 40}, {10, 230, 50, 40},
                               {300, 330, 50, 40}};
    const QList<QList<qsizetype>> rows{{0}, {1}, {2}, {3}};
    const QHash<QString, qsizetype> aliases{{u"a"_qs, 0}, {u"b"_qs, 1}, {u"c"_qs, 2}, {u"d"_qs, 3}};
    const C4Routing routing = routeC4Relations(
        {relation(u"a"_qs, u"c"_qs), relation(u"c"_qs, u"a"_qs), relation(u"a"_qs, u"d"_qs)},
        aliases, frames, {0, 1, 2, 3}, rows, 400, 1, fakeMeasure());
    EXPECT_EQ(routing.leftMargin, 16 * 3 + 12);
    EXPECT_DOUBLE_EQ(routing.frames[0].left(), 70);
    EXPECT_DOUBLE_EQ(routing.edges[0].points[2].x(), 10);
    EXPECT_DOUBLE_EQ(routing.edges[1].points[2].x(), 26);
    EXPECT_DOUBLE_EQ(routing.edges[2].points[2].x(), 42);
}

// Relations whose ends meet one box side, or which cross between the same rows, keep their own
// ports, runs and arrowheads: no route can be taken for another.
TEST(C4Layout, EveryRelationKeepsItsOwnLineAndArrowhead)
{
    const auto elements = [](const QList<const char16_t *> &aliases) {
        QList<C4Diagram::Element> out;
        for (const char16_t *alias : aliases)
            out.append(element(QString::fromUtf16(alias)));
        return out;
    };
    struct Case
    {
        const char *name;
        QList<C4Diagram::Element> elements;
        QList<C4Diagram::Relation> relations;
    };
    const QList<Case> cases{
        {"crossing pairs", elements({u"a", u"b", u"c", u"d"}),
         {relation(u"a"_qs, u"c"_qs), relation(u"a"_qs, u"d"_qs), relation(u"b"_qs, u"c"_qs), relation(u"b"_qs, u"d"_qs)}},
        {"both ways", elements({u"a", u"b"}),
         {relation(u"a"_qs, u"b"_qs, u"calls"_qs), relation(u"b"_qs, u"a"_qs, u"answers"_qs),
          relation(u"a"_qs, u"b"_qs, u"notifies"_qs)}},
        {"one box fed by many", elements({u"a", u"b", u"c", u"d", u"e"}),
         {relation(u"a"_qs, u"e"_qs), relation(u"b"_qs, u"e"_qs), relation(u"c"_qs, u"e"_qs), relation(u"d"_qs, u"e"_qs),
          relation(u"e"_qs, u"a"_qs), relation(u"a"_qs, u"e"_qs)}},
        {"context", elements({u"customer", u"bank", u"mail", u"core"}),
         {relation(u"customer"_qs, u"bank"_qs, u"Uses"_qs), relation(u"bank"_qs, u"mail"_qs, u"Sends e-mail using"_qs),
          relation(u"bank"_qs, u"core"_qs, u"Gets account data from"_qs),
          relation(u"mail"_qs, u"customer"_qs, u"Sends e-mails to"_qs),
          relation(u"customer"_qs, u"core"_qs, u"Visits branch"_qs)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const double scale : {1.0, 2.0}) {
            DiagramTextScale::Binding binding(scale);
            const C4Layout layout = layoutC4(std::nullopt, c.elements, c.relations, fakeMeasure());
            ASSERT_EQ(layout.edges.size(), c.relations.size());
            QList<QList<QPointF>> routes;
            for (const auto &edge : layout.edges) {
                EXPECT_TRUE(orthogonal(edge.points));
                routes.append(edge.points);
                // No route runs through a box: only its first and last points touch boxes.
                for (const auto &box : layout.boxes)
                    for (qsizetype k = 0; k + 1 < edge.points.size(); ++k) {
                        const QRectF inner = box.frame.adjusted(1, 1, -1, -1);
                        const QRectF run = QRectF(edge.points[k], edge.points[k + 1]).normalized();
                        EXPECT_FALSE(run.width() > 0 ? inner.intersects(run.adjusted(0, -0.1, 0, 0.1))
                                                     : inner.intersects(run.adjusted(-0.1, 0, 0.1, 0)))
                            << "segment " << k << " through a box";
                    }
            }
            EXPECT_EQ(sharedLines(routes), QStringList());
        }
    }
}

// A label sits on its own relation's run into the target; labels that share a gap sit on
// different runs and do not cover each other.
TEST(C4Layout, LabelsStayOnTheirLines)
{
    const QList<C4Diagram::Element> elements{element(u"a"_qs), element(u"b"_qs), element(u"c"_qs),
                                             element(u"d"_qs)};
    // a above b c d; three labelled relations share the gap below a, one comes back.
    const C4Layout layout = layoutC4(std::nullopt, elements,
                                     {relation(u"a"_qs, u"d"_qs, u"third"_qs),
                                      relation(u"a"_qs, u"b"_qs, u"first"_qs),
                                      relation(u"a"_qs, u"c"_qs, u"second"_qs),
                                      relation(u"c"_qs, u"a"_qs, u"back"_qs)},
                                     fakeMeasure());
    QList<QRectF> plates;
    for (const auto &edge : layout.edges) {
        ASSERT_TRUE(edge.label);
        const qsizetype at = edge.points.size() - 3;
        EXPECT_LT(distanceToPolyline(edge.labelPoint, edge.points.mid(at, 2)), 1e-9) << edge.label->toStdString();
        const QSizeF size = fakeMeasure()(*edge.label, 10.5);
        plates.append(QRectF(edge.labelPoint - QPointF(size.width() / 2, size.height() / 2), size));
    }
    for (qsizetype i = 0; i < plates.size(); ++i)
        for (qsizetype j = i + 1; j < plates.size(); ++j)
            EXPECT_FALSE(plates[i].intersects(plates[j])) << i << " and " << j;
}

} // namespace c4layout_test
