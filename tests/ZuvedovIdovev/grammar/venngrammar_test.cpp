#include "ZuvedovIdovev/grammar/venngrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace venngrammar_test {

std::string describe(const VennDiagram &diagram)
{
    QStringList parts;
    for (const VennDiagram::SetItem &set : diagram.sets)
        parts.append(set.id + u' ' + ChartDescribe::optional(set.label) + u' '
                     + ChartDescribe::number(set.size));
    for (const VennDiagram::Overlap &overlap : diagram.overlaps)
        parts.append(overlap.ids.join(u'&') + u" \"" + overlap.label + u'"');
    return parts.join(u"; ").toStdString();
}

TEST(VennGrammar, ReadsSetsAndOverlaps)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"set A[\"Apples\"]: 20", "A \"Apples\" 20"},
        {"set A: 5000\nset B: 0\nset C: -3\nset D: many\nset E", "A - 1000; B - 0.1; C - 0.1; D - 1; E - 1"},
        {"set [\"Only label\"]\nset X", "X - 1"},
        {"set A\nset B\nunion A, B [Both]\nunion A, B\nintersection A,, B[\"Mid\"]\nunion A [One]\nunion Q, R [Far]",
         "A - 1; B - 1; A&B \"Both\"; A&B \"Mid\"; Q&R \"Far\""},
        {"styleA fill\nstyle B\nset A", "A - 1"},
        {"set 1\nset 2\nset 3\nset 4\nset 5\nset 6\nset 7\nset 8", "1 - 1; 2 - 1; 3 - 1; 4 - 1; 5 - 1; 6 - 1; 7 - 1; 8 - 1"},
        {"set 1\nset 2\nset 3\nset 4\nset 5\nset 6\nset 7\nset 8\nset 1", "none"},
        {"union A, B [Both]", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<VennDiagram>(u"venn-beta\n" + QString::fromUtf8(c.body), describe),
                  c.expected)
            << c.body;
}

TEST(VennGrammar, SplitBracketLabelKeepsTheOutsideUntrimmed)
{
    const auto [rest, label] = MermaidParser::splitBracketLabel(u" A [ \"L\" ] : 3");
    EXPECT_EQ(rest, u" A  : 3");
    EXPECT_EQ(label, std::optional<QString>(u"L"_qs));
    const auto [same, none] = MermaidParser::splitBracketLabel(u"] A [");
    EXPECT_EQ(same, u"] A [");
    EXPECT_EQ(none, std::nullopt);
}

} // namespace venngrammar_test
