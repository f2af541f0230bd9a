#include "ZuvedovIdovev/parse/statementsplitter.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

// Statements as "text" or, with their syntax, "text => syntax" where "#" stands for the mask.
QStringList split(const char *line, bool withSyntax)
{
    QStringList result;
    for (const auto &statement : MermaidParser::splitStatements(QString::fromUtf8(line), true)) {
        EXPECT_EQ(statement.text.size(), statement.syntax.size());
        QString syntax = statement.syntax;
        syntax.replace(QChar(MermaidParser::Written::mask), u'#');
        result.append(withSyntax ? statement.text + u" => " + syntax : statement.text);
    }
    return result;
}

TEST(StatementSplitter, CutsAtSemicolonsOutsideLabels)
{
    struct Case
    {
        const char *line;
        QStringList statements;
    };
    const Case cases[] = {
        {"graph TD; A-->B; B-->C", {"graph TD", "A-->B", "B-->C"}},
        {"A[#quot;hi#quot;]", {"A[#quot;hi#quot;]"}},
        {"A --> B; C", {"A --> B", "C"}},
        {"A -->|#35;| B", {"A -->|#35;| B"}},
        {"A#35;B", {"A#35;B"}},
        {"style A fill:#f9f;stroke:#333", {"style A fill:#f9f", "stroke:#333"}},
        {"%% note", {}},
        {"  %% note", {}},
        {"A --> B %% note", {"A --> B %% note"}},
        {"A; %% note", {"A"}},
        {"A;B %% note", {"A", "B %% note"}},
        {"\t \t%% note", {}},
        {"abc def>x] ;  xyz", {"abc def>x]", "xyz"}},
        {"A --> B; %% note", {"A --> B"}},
        {"", {}},
        {" \t ", {}},
        {";;;", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(split(c.line, false), c.statements) << c.line;
}

TEST(StatementSplitter, MasksLabelContentInTheSyntaxCopy)
{
    const std::pair<const char *, const char *> cases[] = {
        {"A[\"x; y\"] --> B", "A[\"x; y\"] --> B => A[### ##] --> B"},
        {"A -- text --> B", "A -- text --> B => A -- #### --> B"},
        {"A --> B", "A --> B => A --> B"},
        {"A --- B", "A --- B => A --- B"},
        {"A -. text .-> B", "A -. text .-> B => A -. #### .-> B"},
        {"A -.-> B", "A -.-> B => A -.-> B"},
        {"A -..- B", "A -..- B => A -..- B"},
        {"A>x] --> B", "A>x] --> B => A>#] --> B"},
        {"A[(db)]", "A[(db)] => A[(##)]"},
        {"A[/in/]", "A[/in/] => A[/##/]"},
        {"A[/in\\]", "A[/in\\] => A[/##\\]"},
        {"A[abc --> B", "A[abc --> B => A[### ### #"},
        {"A -->|a]b| B", "A -->|a]b| B => A -->|###| B"},
        {"A -- x #35; y --> B", "A -- x #35; y --> B => A -- # #### # --> B"},
        {"A[[a]b]] --> B", "A[[a]b]] --> B => A[[###]] --> B"},
        {"A[/a/b\\c/] --> B", "A[/a/b\\c/] --> B => A[/#####/] --> B"},
        {"C(\"p\tq\") --> D", "C(\"p\tq\") --> D => C(##\t##) --> D"},
        {"A -->|a b\tc| B", "A -->|a b\tc| B => A -->|# #\t#| B"},
        {"\"x y\" --> B", "\"x y\" --> B => \"# #\" --> B"},
    };
    for (const auto &[line, expected] : cases) {
        const QStringList statements = split(line, true);
        ASSERT_EQ(statements.size(), 1) << line;
        EXPECT_EQ(statements.first(), QString::fromUtf8(expected));
    }
}

// The copy of a whole text agrees with the splitter's own statement, and is empty wherever the
// splitter would not give back one statement of the text's length.
TEST(StatementSplitter, SyntaxCopyOfAWholeText)
{
    const char *const whole[] = {"A[\"x; y\"] --> B", "A -- t; u --> B", "C(\"p\tq\")", "n1[Step 1]",
                                 "A;B[c d]", "A>x]"};
    for (const char *line : whole) {
        const QString text = QString::fromUtf8(line);
        const QList<MermaidParser::Written> statements = MermaidParser::splitStatements(text, false);
        ASSERT_EQ(statements.size(), 1) << line;
        EXPECT_EQ(MermaidParser::syntaxCopy(text), statements.first().syntax) << line;
        EXPECT_NE(MermaidParser::syntaxCopy(text), text) << line;
    }
    const char *const none[] = {"", "   ", " A --> B", "A --> B\t", "%% A --> B"};
    for (const char *line : none)
        EXPECT_TRUE(MermaidParser::syntaxCopy(QString::fromUtf8(line)).isEmpty()) << line;
}

} // namespace
