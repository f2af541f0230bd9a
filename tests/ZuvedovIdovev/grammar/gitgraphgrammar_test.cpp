#include "ZuvedovIdovev/grammar/gitgraphgrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace gitgraphgrammar_test {

// "branches [main]; c1@main; c2@dev<0 #tag; *merge3@main<1,2; id!..."
std::string describe(const GitGraph &graph)
{
    QStringList parts{u"branches [" + graph.branches.join(u',') + u']'};
    for (const GitGraph::Commit &commit : graph.commits) {
        QString text = (commit.isMerge ? u"*" : u"") + commit.id + (commit.hasExplicitID ? u"!" : u"")
            + u'@' + commit.branch;
        if (!commit.parents.isEmpty()) {
            QStringList parents;
            for (qint64 parent : commit.parents)
                parents.append(QString::number(parent));
            text += u'<' + parents.join(u',');
        }
        if (commit.tag)
            text += u" #" + *commit.tag;
        parts.append(text);
    }
    return parts.join(u"; ").toStdString();
}

TEST(GitGraphGrammar, ReplaysTheHistory)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"commit", "branches [main]; c1@main"},
        {"commit\nbranch dev\ncommit\ncheckout main\ncommit\nmerge dev",
         "branches [main,dev]; c1@main; c2@dev<0; c3@main<0; *merge4@main<2,1"},
        {"commit\ncheckout nowhere\ncommit", "branches [main]; c1@main; c2@main<0"},
        {"commit\nbranch idle\ncheckout main\ncommit", "branches [main]; c1@main; c2@main<0"},
        {"branch dev\ncommit", "branches [dev]; c1@dev"},
        {"commit\nmerge\ncommit", "branches [main]; c1@main; c2@main<0"},
        {"commit\nmerge x\ncommit", "branches [main]; c1@main; *merge2@main<0; c3@main<1"},
        {"branch dev\ncommit\ncheckout main\nmerge dev", "branches [main,dev]; c1@dev; *merge2@main<0"},
        {"commit\ncherry-pick id: \"X\"\ncherry-pick\ncommit",
         "branches [main]; c1@main; cherry-pick X@main<0 #cherry-pick: X; cherry-pick ?@main<1 #cherry-pick: ?; c4@main<2"},
        {"commit id: \"first one\" tag: v1\ncommit id: plain words", "branches [main]; first one!@main #v1; plain!@main<0"},
        {"commit tag: \"rid: 7\" id: other", "branches [main]; 7\"!@main #rid: 7"},
        {"Commit\nCHECKOUT main\nbranch\ncheckout", "none"},
        {"commit\nbranch main\ncommit\nswitch main\ncommit", "branches [main]; c1@main; c2@main<0; c3@main<1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<GitGraph>(u"gitGraph\n" + QString::fromUtf8(c.body), describe),
                  c.expected)
            << c.body;
}

TEST(GitGraphGrammar, AttributeReader)
{
    const struct
    {
        const char *key;
        const char *line;
        std::optional<const char *> expected;
    } cases[] = {
        {"id", "commit id: \"a b\"", "a b"},
        {"id", "commit id:   word rest", "word"},
        {"id", "commit id: \"open", "open"},
        {"id", "commit id:", {}},
        {"id", "commit id: \"\"", ""},
        {"tag", "commit id: x", {}},
        {"id", "commit ID: x", {}},
    };
    for (const auto &c : cases) {
        const std::optional<QString> found =
            MermaidParser::gitGraphAttribute(QString::fromUtf8(c.key), QString::fromUtf8(c.line));
        if (c.expected)
            EXPECT_EQ(found, std::optional<QString>(QString::fromUtf8(*c.expected))) << c.line;
        else
            EXPECT_EQ(found, std::nullopt) << c.line;
    }
}

TEST(GitGraphGrammar, ParentsAlwaysPointEarlierAndBranchesAreListed)
{
    const auto graph = MermaidParser::parseGitGraph(
        {u"commit"_qs, u"branch a"_qs, u"commit"_qs, u"branch b"_qs, u"commit"_qs,
         u"checkout a"_qs, u"merge b"_qs, u"checkout main"_qs, u"merge a"_qs});
    ASSERT_TRUE(graph);
    for (qsizetype i = 0; i < graph->commits.size(); ++i) {
        EXPECT_TRUE(graph->branches.contains(graph->commits.at(i).branch));
        for (qint64 parent : graph->commits.at(i).parents) {
            EXPECT_GE(parent, 0);
            EXPECT_LT(parent, i);
        }
    }
    GitGraph reordered = *graph;
    std::swap(reordered.branches[0], reordered.branches[1]);
    EXPECT_FALSE(reordered == *graph);
    GitGraph implicitId = *graph;
    implicitId.commits[0].hasExplicitID = true;
    EXPECT_FALSE(implicitId == *graph);
    EXPECT_NE(qHash(implicitId), qHash(*graph));
}

} // namespace gitgraphgrammar_test
