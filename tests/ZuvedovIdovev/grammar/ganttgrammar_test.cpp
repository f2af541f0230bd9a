#include "ZuvedovIdovev/grammar/ganttgrammar.h"
#include "ZuvedovIdovev/model/ganttchart.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <cmath>

using namespace ZuvedovIdovev;

namespace ganttgrammar_test {

// "title; [sections]; section/label#id start+length flags" per task.
std::string describe(const GanttChart &chart)
{
    QStringList parts{u"title " + ChartDescribe::optional(chart.title),
                      u"sections [" + chart.sections.join(u',') + u']'};
    for (const GanttChart::Task &task : chart.tasks) {
        QString text = task.section + u'/' + task.label + u'#' + task.id + u' '
            + ChartDescribe::number(task.start) + u'+' + ChartDescribe::number(task.length);
        if (task.isMilestone)
            text += u" milestone";
        if (task.status != GanttChart::Status::normal)
            text += u' ' + GanttChart::rawValue(task.status);
        parts.append(text);
    }
    return parts.join(u"; ").toStdString();
}

std::string parsedGantt(const char *body)
{
    return ChartDescribe::parsed<GanttChart>(u"gantt\n" + QString::fromUtf8(body), describe);
}

TEST(GanttGrammar, ReadsTasksSectionsAndTitle)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"A: \nB :", "title -; sections []; /A#task0 0+1; /B#task1 1+1"},
        {"title  Release plan \nsection Build\nCompile: c1, 2024-01-01, 3d\nsection Ship\nPack: 2d\n"
         "section Build\nTest: 1d",
         "title \"Release plan\"; sections [Build,Ship]; Build/Compile#c1 0+3; Ship/Pack#task4 3+2; "
         "Build/Test#task6 5+1"},
        {"title One\ntitle Two\nT: 1d", "title \"Two\"; sections []; /T#task2 0+1"},
        {"section A\nsection B\ndateFormat YYYY-MM-DD", "none"},
        {"dateFormat YYYY\nDATEFORMAT x\naxisFormat %d\nexcludes weekends\nclick a call b\n"
         "T: a, 2024-01-01, 1d",
         "title -; sections []; /T#a 0+1"},
        // A setting word only counts as the first word; "click:" is a task label.
        {"click: 2d", "title -; sections []; /click#task0 0+2"},
        {"no colon here\n : 3d\nKept: 3d", "title -; sections []; /Kept#task2 0+3"},
        {"T: a1, 2024-01-01, 2024-01-10", "title -; sections []; /T#a1 0+9"},
        {"T: a1, 2024-01-10, 2024-01-01", "title -; sections []; /T#a1 0+0"},
        {"A: 2024-01-10, 1d\nB: 2024-01-01, 2d",
         "title -; sections []; /A#task0 9+1; /B#task1 0+2"},
        {"A: a, 2024-01-01, 5d\nB: b, 2d\nC: after x a, 1d\nD: after x y, 1d\nE: after b a, 1d",
         "title -; sections []; /A#a 0+5; /B#b 5+2; /C#task2 5+1; /D#task3 6+1; /E#task4 7+1"},
        // A later "after" piece replaces the earlier list; ids keep their letter case.
        {"A: a, 3d\nB: b, 1d\nC: after a, after zz, 1d",
         "title -; sections []; /A#a 0+3; /B#b 3+1; /C#task2 4+1"},
        {"A: a, 3d\nB: b, 1d\nC: AFTER  x   a , 1d\nD: after A, 1d",
         "title -; sections []; /A#a 0+3; /B#b 3+1; /C#task2 3+1; /D#task3 4+1"},
        {"A: a, 4d\nA2: a, 1d\nB: after a, 1d",
         "title -; sections []; /A#a 0+4; /A2#a 4+1; /B#task2 5+1"},
        {"M: milestone, 2024-01-05, 3d", "title -; sections []; /M#task0 0+0 milestone"},
        {"M: MileStone, 2024-01-05, 2024-01-09", "title -; sections []; /M#task0 0+0 milestone"},
        {"T: Done, CRIT", "title -; sections []; /T#task0 0+1 critical"},
        {"T: crit, active", "title -; sections []; /T#task0 0+1 active"},
        {"T: 2W", "title -; sections []; /T#2W 0+1"},
        {"T: x, until y, until, 2d", "title -; sections []; /T#until 0+2"},
        {"T: 24-01-01", "title -; sections []; /T#24-01-01 0+1"},
        {"T: , , 2d,,", "title -; sections []; /T#task0 0+2"},
        {"A: 2024-2-30\nB: 2024-03-01", "title -; sections []; /A#task0 0+1; /B#task1 0+1"},
        {"T: first, second, 1d", "title -; sections []; /T#second 0+1"},
        {"T: a: b, 1d", "title -; sections []; /T#a: b 0+1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsedGantt(c.body), c.expected) << c.body;
}

TEST(GanttGrammar, DurationUnits)
{
    const struct
    {
        const char *text;
        std::optional<double> days;
    } cases[] = {
        {"3", 3},         {"2.5", 2.5},           {"40000", 36500},      {"-1", std::nullopt},
        {"3d", 3},        {"2w", 14},             {"12h", 0.5},          {"90m", 0.0625},
        {"3M", 90},       {"2y", 730},            {"43200s", 0.5},       {"500ms", 500.0 / 86400000},
        {"1000000h", 1000000.0 / 24},             {"200y", 36500},       {"10000w", 36500},
        {"2000M", 36500}, {"99999d", 36500},      {"2W", std::nullopt},  {"2D", std::nullopt},
        {"d", std::nullopt}, {"ms", std::nullopt}, {"-5ms", std::nullopt}, {"-2d", std::nullopt},
        {"", std::nullopt}, {" 2d", std::nullopt}, {"2 d", std::nullopt}, {"2dd", std::nullopt},
        {"1e400d", std::nullopt}, {"nand", std::nullopt}, {"0x10", 16},   {"0d", 0},
    };
    for (const auto &c : cases) {
        const std::optional<double> days = MermaidParser::parseGanttDuration(QString::fromUtf8(c.text));
        ASSERT_EQ(days.has_value(), c.days.has_value()) << c.text;
        if (days) {
            EXPECT_DOUBLE_EQ(*days, *c.days) << c.text;
        }
    }
}

TEST(GanttGrammar, DatesAreJulianDayNumbers)
{
    const struct
    {
        const char *text;
        std::optional<double> day;
    } cases[] = {
        {"2000-01-01", 2451545},   {"2024-01-01", 2460311},  {"2024-03-01", 2460371},
        {"2024-2-30", 2460371},    {"1970-01-01", 2440588},  {"0000-03-01", 1721120},
        {"9999-12-31", 5373484},   {"2024--01--01", 2460311}, {"-2024-01-01", 2460311},
        {"+999-03-01", 2085997},   {"24-01-01", std::nullopt}, {"20240-01-01", std::nullopt},
        {"2024-13-01", std::nullopt}, {"2024-00-10", std::nullopt}, {"2024-01-32", std::nullopt},
        {"2024-01-00", std::nullopt}, {"2024-01", std::nullopt}, {"2024-01-01-01", std::nullopt},
        {"2024-0a-01", std::nullopt}, {"2024-01-01T10", std::nullopt}, {"2024/01/01", std::nullopt},
        {"２０２４-01-01", std::nullopt}, {"2024-01-99999999999999999999", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<double> day = MermaidParser::parseGanttDate(QString::fromUtf8(c.text));
        ASSERT_EQ(day.has_value(), c.day.has_value()) << c.text;
        if (day) {
            EXPECT_EQ(*day, *c.day) << c.text;
        }
    }
    // Consecutive calendar days are consecutive day numbers across month and year ends.
    EXPECT_EQ(*MermaidParser::parseGanttDate(u"2024-03-01") - *MermaidParser::parseGanttDate(u"2024-02-29"), 1);
    EXPECT_EQ(*MermaidParser::parseGanttDate(u"2025-01-01") - *MermaidParser::parseGanttDate(u"2024-12-31"), 1);
    EXPECT_EQ(*MermaidParser::parseGanttDate(u"2024-01-05") - *MermaidParser::parseGanttDate(u"2024-01-01"), 4);
}

TEST(GanttGrammar, HugeDurationsStayFinite)
{
    QString body = u"gantt\n"_qs;
    for (int i = 0; i < 2000; ++i)
        body += u"T: 1e12h\n"_qs;
    const auto diagram = MermaidParser::parse(body);
    ASSERT_TRUE(diagram);
    const GanttChart *chart = diagram->model<GanttChart>();
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->tasks.size(), 2000);
    EXPECT_TRUE(std::isfinite(chart->tasks.last().end()));
    EXPECT_NEAR(chart->tasks.last().start / (1999 * (1e12 / 24)), 1, 1e-9);
}

TEST(GanttGrammar, DiagnosesABodyWithoutTasks)
{
    const QList<ParseDiagnostic> found = MermaidParser::diagnose(u"gantt\nsection Only\ntitle T");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().message,
              u"recognized 'gantt' but the body produced no usable content — check the type's core syntax");
    EXPECT_EQ(found.first().line, std::optional<qint64>(1));
    EXPECT_TRUE(MermaidParser::diagnose(u"gantt\nT: 1d").isEmpty());
}

TEST(GanttGrammar, ReadsCrLfAndAByteOrderMark)
{
    EXPECT_EQ(ChartDescribe::parsed<GanttChart>(u"\uFEFFgantt\r\ntitle T\r\nA: a, 2d\r\n"_qs, describe),
              "title \"T\"; sections []; /A#a 0+2");
}

TEST(GanttChartModel, StatusTextAndEquality)
{
    for (const GanttChart::Status status : {GanttChart::Status::normal, GanttChart::Status::active,
                                            GanttChart::Status::done, GanttChart::Status::critical})
        EXPECT_EQ(GanttChart::statusFromText(GanttChart::rawValue(status)), status);
    EXPECT_EQ(GanttChart::rawValue(GanttChart::Status::critical), u"critical");
    EXPECT_EQ(GanttChart::statusFromText(u"Done"), std::nullopt);
    EXPECT_EQ(GanttChart::statusFromText(u"done "), std::nullopt);
    EXPECT_EQ(GanttChart::statusFromText(u"crit"), std::nullopt);

    const GanttChart chart{u"T"_qs, {{u"a"_qs, u"A"_qs, u""_qs, 1, 2, false, GanttChart::Status::done}}, {}};
    EXPECT_EQ(chart.tasks.first().end(), 3);
    GanttChart copy = chart;
    EXPECT_EQ(copy, chart);
    EXPECT_EQ(qHash(copy), qHash(chart));
    copy.tasks.first().start = -0.0;
    GanttChart zero = chart;
    zero.tasks.first().start = 0;
    EXPECT_EQ(copy, zero);
    EXPECT_EQ(qHash(copy), qHash(zero));

    const auto changed = [&](auto change) {
        GanttChart other = chart;
        change(other);
        return other != chart;
    };
    EXPECT_TRUE(changed([](GanttChart &c) { c.title.reset(); }));
    EXPECT_TRUE(changed([](GanttChart &c) { c.title = u""_qs; }));
    EXPECT_TRUE(changed([](GanttChart &c) { c.tasks.first().status = GanttChart::Status::active; }));
    EXPECT_TRUE(changed([](GanttChart &c) { c.tasks.first().isMilestone = true; }));
    EXPECT_TRUE(changed([](GanttChart &c) { c.tasks.first().length = std::nan(""); }));
    EXPECT_TRUE(changed([](GanttChart &c) { c.sections.append(u"S"_qs); }));
}

} // namespace ganttgrammar_test
