#include "ZuvedovIdovev/grammar/radargrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace radargrammar_test {

std::string describe(const RadarChart &chart)
{
    QStringList axes;
    for (const RadarChart::Axis &axis : chart.axes)
        axes.append(axis.key == axis.label ? axis.key : axis.key + u'=' + axis.label);
    QStringList parts{u"title " + ChartDescribe::optional(chart.title), u"axes [" + axes.join(u'|') + u']',
                      u"scale " + ChartDescribe::number(chart.minValue) + u".."
                          + ChartDescribe::number(chart.maxValue) + u" ticks "
                          + QString::number(chart.ticks)};
    for (const RadarChart::Curve &curve : chart.curves) {
        QStringList values;
        for (double value : curve.values)
            values.append(ChartDescribe::number(value));
        parts.append(curve.label + u'(' + values.join(u',') + u')');
    }
    return parts.join(u"; ").toStdString();
}

TEST(RadarGrammar, ReadsAxesCurvesAndScale)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"title Skills\naxis spd[\"Speed\"], pow\ncurve a[\"Alice\"]{1, 2}",
         "title \"Skills\"; axes [spd=Speed|pow]; scale 0..100 ticks 5; Alice(1,2)"},
        {"axis a, b, c\ncurve k{ c: 3, a: 1, zz: 9 }", "title -; axes [a|b|c]; scale 0..100 ticks 5; k(1,0,3)"},
        {"axis a, b, c, d\nmin 0.5\ncurve p{1, 2, 3}", "title -; axes [a|b|c|d]; scale 0.5..100 ticks 5; p(1,2,3,0.5)"},
        {"axis a\ncurve c{250}", "title -; axes [a]; scale 0..250 ticks 5; c(250)"},
        {"axis a\nmax 500\ncurve c{1}", "title -; axes [a]; scale 0..500 ticks 5; c(1)"},
        {"axis a\nticks 0\ncurve c{1}", "title -; axes [a]; scale 0..100 ticks 1; c(1)"},
        {"axis a\nticks 1000\ncurve c{1}", "title -; axes [a]; scale 0..100 ticks 100; c(1)"},
        {"axis a\nticks many\ncurve c{1}", "title -; axes [a]; scale 0..100 ticks 5; c(1)"},
        {"axis a, b[x, y], c\ncurve c{x, 1, 2, 3, 4}", "title -; axes [a|b=x, y|c]; scale 0..100 ticks 5; c(1,2,3)"},
        {"axis e[]\ncurve Plain {7}", "title -; axes [e]; scale 0..100 ticks 5; Plain(7)"},
        {"axis a\naxis b", "none"},
        {"curve c{1}", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<RadarChart>(u"radar-beta\n" + QString::fromUtf8(c.body), describe),
                  c.expected)
            << c.body;
}

TEST(RadarGrammar, SplitOutsideBracketsKeepsInnerSeparators)
{
    EXPECT_EQ(MermaidParser::splitOutsideBrackets(u"a, b[x, y], c", u','),
              (QList<QString>{u"a"_qs, u" b[x, y]"_qs, u" c"_qs}));
    EXPECT_EQ(MermaidParser::splitOutsideBrackets(u"a,,  ", u','), (QList<QString>{u"a"_qs, u""_qs}));
    EXPECT_EQ(MermaidParser::splitOutsideBrackets(u"]],a", u','), (QList<QString>{u"]]"_qs, u"a"_qs}));
}

} // namespace radargrammar_test
