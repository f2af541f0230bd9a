#include "ZuvedovIdovev/grammar/sankeygrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace sankeygrammar_test {

std::string describe(const SankeyDiagram &diagram)
{
    QStringList parts{u"nodes [" + diagram.nodes.join(u'|') + u']'};
    for (const SankeyDiagram::Link &link : diagram.links)
        parts.append(link.source + u" -> " + link.target + u' '
                     + ChartDescribe::number(link.value));
    return parts.join(u"; ").toStdString();
}

TEST(SankeyGrammar, ReadsRowsIntoNodesAndLinks)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"Agricultural waste,Bio-conversion,124.729\nBio-conversion,Liquid,0.597",
         "nodes [Agricultural waste|Bio-conversion|Liquid]; Agricultural waste -> Bio-conversion "
         "124.729; Bio-conversion -> Liquid 0.597"},
        {"\"Oil, crude\",\"Say \"\"hi\"\"\",5", "nodes [Oil, crude|Say \"hi\"]; Oil, crude -> Say \"hi\" 5"},
        {"A, B , 3\nA,B,3", "nodes [A|B]; A -> B 3; A -> B 3"},
        {"A,B,0\nA,B,-1\nA,B,5kg\nA,B\n,B,1\nA, ,1", "none"},
        {"A,B,5e13,extra", "nodes [A|B]; A -> B 1000000000000"},
        {"\"open,B,2", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<SankeyDiagram>(u"sankey-beta\n" + QString::fromUtf8(c.body),
                                                       describe),
                  c.expected)
            << c.body;
}

TEST(SankeyGrammar, CsvFieldsKeepEmptyAndUntrimmedFields)
{
    EXPECT_EQ(MermaidParser::csvFields(u"a, b,"), (QList<QString>{u"a"_qs, u" b"_qs, u""_qs}));
    EXPECT_EQ(MermaidParser::csvFields(u""), QList<QString>{QString()});
    EXPECT_EQ(MermaidParser::csvFields(u"x\"y,z\"w"), QList<QString>{u"xy,zw"_qs});
}

TEST(SankeyGrammar, ModelEqualityFollowsLinks)
{
    const SankeyDiagram a{{u"A"_qs, u"B"_qs}, {{u"A"_qs, u"B"_qs, 1}}};
    SankeyDiagram b = a;
    b.links[0].value = 2;
    EXPECT_FALSE(a == b);
    EXPECT_NE(qHash(a), qHash(b));
    EXPECT_EQ(qHash(a), qHash(SankeyDiagram(a)));
}

} // namespace sankeygrammar_test
