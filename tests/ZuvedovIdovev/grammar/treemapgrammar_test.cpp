#include "ZuvedovIdovev/grammar/treemapgrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace treemapgrammar_test {

QString tree(const TreemapNode &node)
{
    QString text = node.label + u'=' + ChartDescribe::number(node.value);
    if (!node.children.isEmpty()) {
        QStringList children;
        for (const TreemapNode &child : node.children)
            children.append(tree(child));
        text += u'(' + children.join(u',') + u')';
    }
    return text;
}

std::string describe(const Treemap &treemap)
{
    return tree(treemap.root).toStdString();
}

TEST(TreemapGrammar, BuildsAndSumsTheTree)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"\"Root\"\n  \"Leaf\": 30\n  Word: many", "Root=30(Leaf=30,Word: many=0)"},
        {"R\n  at 10:30: 5", "R=5(at 10:30=5)"},
        {"R: 999\n  A: 100\n    x: 1\n    y: 2\n  B: 4", "R=7(A=3(x=1,y=2),B=4)"},
        {"First: 1\nSecond: 2", "First=2(Second=2)"},
        {"R\n\tA\n  B: 1", "R=1(A=0,B=1)"},
        {"R\nclassDef hot fill:red\nclass A hot\n%% note\n  A:::hot: 3\n  B: 2", "R=2(A=0,B=2)"},
        {"R\n  A: 3:::hot", "R=3(A=3)"},
        {"R\n  A: 1e15\n  B: inf\n  C: nan", "R=1000000000000(A=1000000000000,B: inf=0,C: nan=0)"},
        {"R\n  A: -5\n  B: 8", "R=3(A=-5,B=8)"},
        {"R\n  A: -5\n  B: 5", "none"},
        {"R\n  A\n  B", "none"},
        {"%% only", "none"},
        {"'': 2", "=2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<Treemap>(u"treemap-beta\n" + QString::fromUtf8(c.body), describe),
                  c.expected)
            << c.body;
}

TEST(TreemapGrammar, TreesCompareAtEveryDepth)
{
    const Treemap a{{u"r"_qs, 1, {{u"c"_qs, 1, {{u"g"_qs, 1, {}}}}}}};
    Treemap b = a;
    b.root.children[0].children[0].label = u"h"_qs;
    EXPECT_FALSE(a == b);
    EXPECT_NE(qHash(a), qHash(b));
    EXPECT_EQ(a.root.children[0].children[0].label, u"g");
}

} // namespace treemapgrammar_test
