#include "ZuvedovIdovev/grammar/xychartgrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace xychartgrammar_test {

struct TextCase
{
    const char *body;
    const char *expected;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.body;
}

QString bound(const std::optional<double> &value)
{
    return value ? ChartDescribe::number(*value) : QStringLiteral("-");
}

std::string describe(const XYChart &chart)
{
    QStringList parts{u"title " + ChartDescribe::optional(chart.title),
                      u"x " + ChartDescribe::optional(chart.xAxisTitle) + u" ["
                          + chart.categories.join(u',') + u']',
                      u"y " + ChartDescribe::optional(chart.yAxisTitle) + u' ' + bound(chart.yMin)
                          + u".." + bound(chart.yMax)};
    for (const XYChart::Series &series : chart.series) {
        QStringList values;
        for (double value : series.values)
            values.append(ChartDescribe::number(value));
        parts.append((series.kind == XYChart::SeriesKind::bar ? u"bar " : u"line ")
                     + values.join(u','));
    }
    return parts.join(u"; ").toStdString();
}

class XYChartTable : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(XYChartTable, ReadsTheChart)
{
    EXPECT_EQ(ChartDescribe::parsed<XYChart>(u"xychart-beta\n" + QString::fromUtf8(GetParam().body),
                                             describe),
              GetParam().expected);
}

const TextCase xyCases[] = {
    {"title \"Sales\"\nx-axis \"Months\" [\"jan\", 'feb', mar]\nbar [1, 2, 3]",
     "title \"Sales\"; x \"Months\" [jan,feb,mar]; y - -..-; bar 1,2,3"},
    {"x-axis Kept\nx-axis [a, b]\nbar [1]", "title -; x \"Kept\" [a,b]; y - -..-; bar 1"},
    {"x-axis 0 --> 100\nbar [1]", "title -; x \"0 --> 100\" [1]; y - -..-; bar 1"},
    {"y-axis \"Revenue\" 0 --> 5000\nbar [1]", "title -; x - [1]; y \"Revenue\" 0..5000; bar 1"},
    {"y-axis Old\ny-axis 0 --> 100\nbar [1]", "title -; x - [1]; y \"Old\" 0..100; bar 1"},
    {"y-axis Revenue --> 100\nbar [1]", "title -; x - [1]; y \"Revenue --> 100\" -..100; bar 1"},
    {"y-axis 0 --> 100\ny-axis 5 --> lots\nbar [1]", "title -; x - [1]; y - 5..-; bar 1"},
    {"bar [10, ten, 30]\nbar [a: 5]", "title -; x - [1,2]; y - -..-; bar 10,30; bar 5"},
    {"line [1, 2, 3]\nbar [1, 2, 3, 4, 5]", "title -; x - [1,2,3,4,5]; y - -..-; line 1,2,3; bar 1,2,3,4,5"},
    {"bar named [5e13, -5e13]", "title -; x - [1,2]; y - -..-; bar 1000000000000,-1000000000000"},
    {"title T\nx-axis [a]\ny-axis Y\nbar [x, y]\nline 1, 2", "none"},
    {"bars [1]\nbar[1]", "none"},
};
INSTANTIATE_TEST_SUITE_P(Cases, XYChartTable, ::testing::ValuesIn(xyCases));

TEST(XYChartGrammar, BracketListNeedsAClosingBracketAfterTheOpening)
{
    EXPECT_EQ(MermaidParser::bracketList(u"] a ["), std::nullopt);
    EXPECT_EQ(MermaidParser::bracketList(u"no list"), std::nullopt);
    EXPECT_EQ(MermaidParser::bracketList(u"[ , '' ,]"), QList<QString>());
    EXPECT_EQ(MermaidParser::bracketList(u"[a, [b], c]"), (QList<QString>{u"a"_qs, u"[b]"_qs, u"c"_qs}));
}

} // namespace xychartgrammar_test
