#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/parse/stategrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace stategrammar_test {

struct StateCase
{
    const char *body;
    const char *expected;
};

std::string parsed(const char *body)
{
    const QString source = u"stateDiagram-v2\n" + QString::fromUtf8(body);
    const auto diagram = MermaidParser::parse(source);
    if (!diagram)
        return "none";
    return DiagramDescribe::state(*diagram->template model<StateDiagram>());
}

class StateTable : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(StateTable, ReadsTheModel)
{
    EXPECT_EQ(parsed(GetParam().body), GetParam().expected) << GetParam().body;
}

const StateCase stateCases[] = {
    {"[*] --> Idle\nIdle --> [*]",
     "TD; root___start \"\" (start); Idle; root___end \"\" (end); root___start -> Idle; Idle -> root___end"},
    {"direction LR", "none"},
    {"note right of A : x", "none"},
    {"Idle --> Running : start", "TD; Idle; Running; Idle -> Running : start"},
    {"Idle --> Running :", "TD; Idle; Running; Idle -> Running : "},
    {"Idle-->Running", "TD; Idle; Running; Idle -> Running"},
    {"A --> B --> C", "TD; A"},
    {"Idle : waiting for input\nX", "TD; X"},
    {"state Idle : waiting for input", "TD; Idle \"waiting for input\""},
    {"state \"Waiting for input\" as Wait", "TD; Wait \"Waiting for input\""},
    {"state Idle\nstate Idle : First\nstate Idle : Second", "TD; Idle \"First\""},
    {"state Fork1 <<fork>>", "TD; Fork1 (fork)"},
    {"state Pick : Which way\nstate Pick <<choice>>", "TD; Pick \"Which way\" (choice)"},
    {"state X <<end>>", "none"},
    {"state Active : Working {\n[*] --> A\n}",
     "TD; Active \"Working\" (composite) {s1___start \"\" (start); A; s1___start -> A}"},
    {"state Active {\nA\n}\nstate Active : Busy", "TD; Active \"Busy\""},
    {"state A {\nB\n--\nC\n}", "TD; A (composite) {B; C}"},
    {"state A {\n[*] --> B\n}\nstate C {\n[*] --> D\n}",
     "TD; A (composite) {s1___start \"\" (start); B; s1___start -> B}; "
     "C (composite) {s2___start \"\" (start); D; s2___start -> D}"},
    {"state A {\nstate B {\n[*] --> X\n}\n}",
     "TD; A (composite) {B (composite) {s2___start \"\" (start); X; s2___start -> X}}"},
    {"state A {\nB\n}\nstate A {\nC\n}", "TD; A (composite) {C}"},
    {"direction TB\nA", "TD; A"},
    {"direction rl\nA", "RL; A"},
    {"state A {\ndirection LR\nB\n}", "LR; A (composite) {B}"},
    {"note left of A\nRemember\nend note", "TD; Remember"},
    // Keywords are whole words and a stray "}" closes nothing.
    {"Notes --> Done", "TD; Notes; Done; Notes -> Done"},
    {"notebook", "TD; notebook"},
    {"directions --> Next", "TD; directions; Next; directions -> Next"},
    {"A\n}\nB", "TD; A; B"},
    {"Zoo--Park", "none"},
};
INSTANTIATE_TEST_SUITE_P(State, StateTable, ::testing::ValuesIn(stateCases));

QList<QString> nested(int depth)
{
    QList<QString> lines;
    for (int i = 0; i < depth; ++i)
        lines.append(u"state S" + QString::number(i) + u" {");
    lines.append(QStringLiteral("Leaf"));
    for (int i = 0; i < depth; ++i)
        lines.append(QStringLiteral("}"));
    return lines;
}

TEST(StateGrammar, NestingStopsAtThirtyTwoLevels)
{
    const auto deepest = MermaidParser::parseStateDiagram(nested(32));
    ASSERT_TRUE(deepest);
    const StateDiagram *level = &*deepest;
    int depth = 0;
    while (!level->nodes.isEmpty() && level->nodes.first().kind.nested()) {
        level = level->nodes.first().kind.nested();
        ++depth;
    }
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(level->nodes.first().id, "Leaf");
    EXPECT_FALSE(MermaidParser::parseStateDiagram(nested(33)));
    QList<QString> unclosed(100000, QStringLiteral("state A {"));
    EXPECT_FALSE(MermaidParser::parseStateDiagram(unclosed));
}

TEST(StateDiagramModel, EqualityLooksIntoNestedDiagrams)
{
    const auto a = MermaidParser::parseStateDiagram({"state A {", "state B {", "X", "}", "}"});
    const auto b = MermaidParser::parseStateDiagram({"state A {", "state B {", "X", "}", "}"});
    const auto c = MermaidParser::parseStateDiagram({"state A {", "state B {", "Y", "}", "}"});
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(qHash(*a), qHash(*b));
    EXPECT_NE(*a, *c);
}

} // namespace stategrammar_test
