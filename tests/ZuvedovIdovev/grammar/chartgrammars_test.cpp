#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/grammar/piegrammar.h"
#include "ZuvedovIdovev/grammar/quadrantgrammar.h"
#include "ZuvedovIdovev/grammar/timelinegrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ZuvedovIdovev;

namespace {

struct TextCase
{
    const char *source;
    const char *expected;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.source;
}

// ---- number reader ----

struct NumberCase
{
    const char *text;
    std::optional<double> expected;
};

TEST(ChartNumber, ReadsWholeFiniteNumbersAndClamps)
{
    const NumberCase cases[] = {
        {"2.5", 2.5},        {"5e13", 1e12},     {"-5e13", -1e12}, {"0", 0.0},
        {"-0.25", -0.25},    {"+3", 3.0},        {".5", 0.5},      {"0x10", 16.0},
        {"0x1p4", 16.0},     {"1e-3", 0.001},    {" 2", {}},       {"2 ", {}},
        {"\t2", {}},         {"\n2", {}},        {"12px", {}},     {"inf", {}},
        {"-infinity", {}},   {"nan", {}},        {"1e400", {}},    {"", {}},
        {"abc", {}},         {"1,5", {}},        {"٣", {}},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(MermaidParser::parseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(ChartNumber, EmbeddedNulStopsNothing)
{
    const QString text = QStringLiteral("1") + QChar(0) + QStringLiteral("2");
    EXPECT_EQ(MermaidParser::parseNumber(text), std::nullopt);
}

// ---- pie ----

class PieTable : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(PieTable, ReadsTheChart)
{
    EXPECT_EQ(ChartDescribe::parsed<PieChart>(QString::fromUtf8(GetParam().source),
                                              ChartDescribe::pie),
              GetParam().expected);
}

const TextCase pieCases[] = {
    {"pie\n\"Dogs\" : 386\nCats : 85.5", "title -; \"Dogs\"=386; \"Cats\"=85.5"},
    {"pie showData title Pets\ntitle Other\nA: 1", "title \"Pets\"; \"A\"=1"},
    {"pie\ntitle Pets\nA: 1", "title \"Pets\"; \"A\"=1"},
    {"pie\nA: 1\ntitle Late", "title -; \"A\"=1"},
    {"pie\n10:30: 4", "title -; \"10:30\"=4"},
    {"pie\n'Apo': 2\n\"  In quotes  \": 3", "title -; \"'Apo'\"=2; \"  In quotes  \"=3"},
    {"pie\nZero: 0\nNeg: -1\nUnit: 5kg\nEmpty:\nA: 5e13", "title -; \"Zero\"=0; \"A\"=1000000000000"},
    {"pie\nshowData\nA: 1\nA: 2", "title -; \"A\"=1; \"A\"=2"},
    {"pie\n\"\": 4\n: 3", "none"},
    {"pie title Only", "none"},
    {"\xEF\xBB\xBFpie\r\nA: 1\r\n%% comment\r\n\r\nB: 2\r\n", "title -; \"A\"=1; \"B\"=2"},
    {"---\ntitle: Front\n---\npie\naccTitle: Acc\nA: 1", "title -; \"A\"=1"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PieTable, ::testing::ValuesIn(pieCases));

// ---- packet ----

class PacketTable : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(PacketTable, ReadsTheFields)
{
    EXPECT_EQ(ChartDescribe::parsed<PacketDiagram>(QString::fromUtf8(GetParam().source),
                                                   ChartDescribe::packet),
              GetParam().expected);
}

const TextCase packetCases[] = {
    {"packet-beta\n0-15: \"Source Port\"\n16-31: Destination Port",
     "title -; 0-15 Source Port; 16-31 Destination Port"},
    {"packet-beta\ntitle TCP\n0-31: A\n+16: B", "title \"TCP\"; 0-31 A; 32-47 B"},
    {"packet-beta\n+8: A\n+8: B", "title -; 0-7 A; 8-15 B"},
    {"packet-beta\n+0: Zero", "title -; 0-0 Zero"},
    {"packet-beta\n7: Flag\n31-16: Rev", "title -; 7-7 Flag; 16-31 Rev"},
    {"packet-beta\na-b: X\n1-2-3: Y\n4: ''", "none"},
    {"packet-beta\n-5: Dash", "title -; 5-5 Dash"},
    {"packet-beta\n4090-4095: A\n+100: B", "title -; 4090-4095 A; 4096-4096 B"},
    {"packet-beta\n+9223372036854775807: Huge", "title -; 0-4096 Huge"},
    {"packet-beta\n5000: Far\n+8: Past", "title -; 5000-5000 Far"},
    {"packet-beta\n99999999999999999999: Over", "none"},
    {"packet-beta\n9223372036854775807: Top\n+1: Next", "title -; 9223372036854775807-9223372036854775807 Top"},
    {"packet-beta\nno colon here", "none"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PacketTable, ::testing::ValuesIn(packetCases));

// ---- quadrant ----

class QuadrantTable : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(QuadrantTable, ReadsTheChart)
{
    EXPECT_EQ(ChartDescribe::parsed<QuadrantChart>(QString::fromUtf8(GetParam().source),
                                                   ChartDescribe::quadrant),
              GetParam().expected);
}

const TextCase quadrantCases[] = {
    {"quadrantChart\ntitle Reach\nx-axis Low Reach --> High Reach\ny-axis Low --> High\n"
     "quadrant-1 Expand\nquadrant-3 Re-evaluate\nA: [0.3, 0.6]\n\"B\": [1.5, -0.2]",
     "title \"Reach\"; x \"Low Reach\"..\"High Reach\"; y \"Low\"..\"High\"; "
     "q \"Expand\",-,\"Re-evaluate\",-; A(0.3,0.6); B(1,0)"},
    {"quadrantChart\nx-axis L --> R\nx-axis Only\nP: [0,1]",
     "title -; x \"Only\"..-; y -..-; q -,-,-,-; P(0,1)"},
    {"quadrantChart\nquadrant-12 Twelve\nquadrant-2\nP: [0.5,0.5]",
     "title -; x -..-; y -..-; q \"Twelve\",-,-,-; P(0.5,0.5)"},
    {"quadrantChart\nquadrant-5: [0.1, 0.2]", "title -; x -..-; y -..-; q -,-,-,-; quadrant-5(0.1,0.2)"},
    {"quadrantChart\nA: [1, 2, 3]\nB: [x, 1]\n: [0.1,0.1]\nC: 0.1, 0.2", "none"},
    {"quadrantChart\n'Q': [0.2,0.4]", "title -; x -..-; y -..-; q -,-,-,-; Q(0.2,0.4)"},
    {"quadrantChart\ntitle T\nquadrant-1 A", "none"},
};
INSTANTIATE_TEST_SUITE_P(Cases, QuadrantTable, ::testing::ValuesIn(quadrantCases));

// ---- timeline ----

class TimelineTable : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(TimelineTable, ReadsThePeriods)
{
    EXPECT_EQ(ChartDescribe::parsed<Timeline>(QString::fromUtf8(GetParam().source),
                                              ChartDescribe::timeline),
              GetParam().expected);
}

const TextCase timelineCases[] = {
    {"timeline\n2021 : Launch : Beta\n2022\n2023 :: Growth",
     "title -; sections []; /2021[Launch,Beta]; /2022[]; /2023[Growth]"},
    {"timeline\n: Lost\n2021\n: Growth\n:", "title -; sections []; /2021[Growth]"},
    {"timeline\ntitle\nsection", "title -; sections []; /title[]; /section[]"},
    {"timeline\ntitle First\ntitle Second\nsection Q1\nA\nsection Q2\nB\nsection Q1\nC",
     "title \"Second\"; sections [Q1,Q2]; Q1/A[]; Q2/B[]; Q1/C[]"},
    {"timeline\nsection   \t ", "title -; sections []; /section[]"},
    {"timeline\ntitle T\nsection S", "none"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TimelineTable, ::testing::ValuesIn(timelineCases));

TEST(ChartGrammars, EmptyBodyIsExplainedAsNoUsableContent)
{
    const struct
    {
        const char *source;
        const char *message;
    } cases[] = {
        {"pie\nnothing", "recognized 'pie' but the body produced no usable content — check the type's core syntax"},
        {"timeline\ntitle T", "recognized 'timeline' but the body produced no usable content — check the type's core syntax"},
        {"quadrantChart\nx-axis A", "recognized 'quadrantChart' but the body produced no usable content — check the type's core syntax"},
        {"packet-beta\n", "recognized 'packet-beta' but the body produced no usable content — check the type's core syntax"},
    };
    for (const auto &c : cases) {
        const QList<ParseDiagnostic> found = MermaidParser::diagnose(QString::fromUtf8(c.source));
        ASSERT_EQ(found.size(), 1) << c.source;
        EXPECT_EQ(found.first().severity, ParseDiagnostic::Severity::error);
        EXPECT_EQ(found.first().message, QString::fromUtf8(c.message));
    }
}

TEST(ChartGrammars, TitleTravelsToTheDiagram)
{
    const auto diagram = MermaidParser::parse(u"pie title Pets\nA: 1");
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->kind(), MermaidDiagram::Kind::pie);
    EXPECT_EQ(diagram->titleText(), std::optional<QString>(QStringLiteral("Pets")));
}

TEST(ChartGrammars, LongBodiesStayLinear)
{
    // Many distinct sections and slices: each is read once.
    QString timeline = QStringLiteral("timeline\n");
    QString pie = QStringLiteral("pie\n");
    for (int i = 0; i < 2000; ++i) {
        timeline += u"section S" + QString::number(i) + u"\nP" + QString::number(i) + u'\n';
        pie += u'L' + QString::number(i) + u": 1\n";
    }
    const auto parsedTimeline = MermaidParser::parse(timeline);
    ASSERT_TRUE(parsedTimeline);
    EXPECT_EQ(parsedTimeline->model<Timeline>()->sections.size(), 2000);
    const auto parsedPie = MermaidParser::parse(pie);
    ASSERT_TRUE(parsedPie);
    EXPECT_EQ(parsedPie->model<PieChart>()->slices.size(), 2000);
}

} // namespace
