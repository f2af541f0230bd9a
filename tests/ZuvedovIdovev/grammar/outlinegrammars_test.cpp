#include "ZuvedovIdovev/grammar/journeygrammar.h"
#include "ZuvedovIdovev/grammar/kanbangrammar.h"
#include "ZuvedovIdovev/grammar/mindmapgrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace outlinegrammars_test {

struct TextCase
{
    const char *source;
    const char *expected;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.source;
}

QString tree(const MindmapNode &node)
{
    QString text = node.label;
    if (!node.children.isEmpty()) {
        QStringList children;
        for (const MindmapNode &child : node.children)
            children.append(tree(child));
        text += u'(' + children.join(u',') + u')';
    }
    return text;
}

std::string mindmap(const Mindmap &map)
{
    return tree(map.root).toStdString();
}

std::string journey(const UserJourney &journey)
{
    QStringList parts{u"title " + ChartDescribe::optional(journey.title),
                      u"sections [" + journey.sections.join(u',') + u']'};
    for (const UserJourney::Task &task : journey.tasks)
        parts.append(task.section + u'/' + task.label + u' ' + QString::number(task.score) + u" ["
                     + task.actors.join(u',') + u']');
    return parts.join(u"; ").toStdString();
}

std::string kanban(const KanbanBoard &board)
{
    QStringList columns;
    for (const KanbanBoard::Column &column : board.columns) {
        QStringList cards;
        for (const KanbanBoard::Card &card : column.cards)
            cards.append(card.text + u" t=" + ChartDescribe::optional(card.ticket) + u" p="
                         + ChartDescribe::optional(card.priority));
        columns.append(column.title + u" {" + cards.join(u" | ") + u'}');
    }
    return columns.join(u"; ").toStdString();
}

// ---- mindmap ----

class MindmapTable : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(MindmapTable, BuildsTheTree)
{
    EXPECT_EQ(ChartDescribe::parsed<Mindmap>(QString::fromUtf8(GetParam().source), mindmap),
              GetParam().expected);
}

const TextCase mindmapCases[] = {
    {"mindmap\n  root((Company))\n    Sales\n    Engineering\n      Backend",
     "Company(Sales,Engineering(Backend))"},
    {"mindmap\nroot\n  id1[Labelled]\n  id2((Round))\n  id3)Cloud(\n  id4[   ]",
     "root(Labelled,Round,id3)Cloud(,id4[   ])"},
    {"mindmap\n    Root\n  Less\n    Same\nRootLevel", "Root(Less(Same),RootLevel)"},
    {"mindmap\n    Root\n  Less\n    Same", "Root(Less(Same))"},
    {"mindmap\nR\n  A\n  ::icon(fa fa-book)\n  :::urgent\n    B", "R(A(B))"},
    {"mindmap\nR\n\tChild\n   Grand", "R(Child(Grand))"},
    {"mindmap\n\n%% only a comment\n   ", "none"},
    {"mindmap\r\n  A\r\n    B\r\n", "A(B)"},
    {"mindmap\nR\n  {[mixed)", "R(mixed)"},
};
INSTANTIATE_TEST_SUITE_P(Cases, MindmapTable, ::testing::ValuesIn(mindmapCases));

TEST(MindmapGrammar, DeepOutlineBuildsWithoutRecursionInTheParser)
{
    QString body = QStringLiteral("mindmap\nroot\n");
    for (int depth = 1; depth <= 200; ++depth)
        body += QString(depth, u' ') + u'n' + QString::number(depth) + u'\n';
    const std::optional<Mindmap> map = MermaidParser::parseMindmap(body);
    ASSERT_TRUE(map);
    const MindmapNode *node = &map->root;
    int depth = 0;
    while (!node->children.isEmpty()) {
        ASSERT_EQ(node->children.size(), 1);
        node = &node->children.first();
        ++depth;
    }
    EXPECT_EQ(depth, 200);
    EXPECT_EQ(node->label, u"n200");
}

// ---- journey ----

class JourneyTable : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(JourneyTable, ReadsTheTasks)
{
    EXPECT_EQ(ChartDescribe::parsed<UserJourney>(QString::fromUtf8(GetParam().source), journey),
              GetParam().expected);
}

const TextCase journeyCases[] = {
    {"journey\ntitle My day\nsection Morning\nMake tea: 5: Me, Cat",
     "title \"My day\"; sections [Morning]; Morning/Make tea 5 [Me,Cat]"},
    {"journey\nA: 9\nB: 0\nC: -2\nD: great\nE: 2.5\nF:\nG: +4",
     "title -; sections []; /A 5 []; /B 1 []; /C 1 []; /D 3 []; /E 3 []; /F 3 []; /G 4 []"},
    {"journey\nA: 4: , ,\nB: 4: X: Y", "title -; sections []; /A 4 []; /B 4 [X]"},
    {"journey\ntitle\nA: 2", "title -; sections []; /A 2 []"},
    {"journey\nsection S\nA: 1\nsection T\nB: 2\nsection S\nC: 3\nsection \nD: 4",
     "title -; sections [S,T]; S/A 1 []; T/B 2 []; S/C 3 []; S/D 4 []"},
    {"journey\nA: 99999999999999999999999", "title -; sections []; /A 3 []"},
    {"journey\n: 3: Me\ntitle T", "none"},
};
INSTANTIATE_TEST_SUITE_P(Cases, JourneyTable, ::testing::ValuesIn(journeyCases));

// ---- kanban ----

class KanbanTable : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(KanbanTable, ReadsTheBoard)
{
    EXPECT_EQ(ChartDescribe::parsed<KanbanBoard>(QString::fromUtf8(GetParam().source), kanban),
              GetParam().expected);
}

const TextCase kanbanCases[] = {
    {"kanban\n  Todo\n    t1[Write spec]\n  Done", "Todo {Write spec t=- p=-}; Done {}"},
    {"kanban\nTodo\n  c[Card]@{ ticket: 42, priority: 'High' }",
     "Todo {Card t=\"42\" p=\"High\"}"},
    {"kanban\nTodo\n  Card@{ Ticket: 42, priority: \"Low\", priority: Top }",
     "Todo {Card t=- p=\"Top\"}"},
    {"kanban\nTodo\n  } odd @{ ticket: 1", "Todo {} odd t=- p=-}"},
    {"kanban\n  Lonely", "Lonely {}"},
    {"kanban\n\tCol\n   Card", "Col {Card t=- p=-}"},
    {"kanban\n    Early\n  Col\n    Card\n\n  %% note\n    Second",
     "Col {Card t=- p=- | Second t=- p=-}"},
    {"kanban\n  id[Column title]\n    c@{ticket:: 5}", "Column title {c t=\": 5\" p=-}"},
    {"kanban\n%% nothing", "none"},
};
INSTANTIATE_TEST_SUITE_P(Cases, KanbanTable, ::testing::ValuesIn(kanbanCases));

TEST(OutlineGrammars, HelpersReadLabels)
{
    const struct
    {
        const char *line;
        const char *mindmap;
        const char *kanban;
    } cases[] = {
        {"id((Label))", "Label", "id((Label))"},
        {"@only@rest", "@only@rest", "only"},
        {"x[ a ]@{k:v}", "a ]@{k:v", "a"},
        {"plain", "plain", "plain"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MermaidParser::mindmapLabel(QString::fromUtf8(c.line)), QString::fromUtf8(c.mindmap)) << c.line;
        EXPECT_EQ(MermaidParser::kanbanLabel(QString::fromUtf8(c.line)), QString::fromUtf8(c.kanban)) << c.line;
    }
}

} // namespace outlinegrammars_test
