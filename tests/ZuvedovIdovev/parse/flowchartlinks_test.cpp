#include "ZuvedovIdovev/parse/flowchartlinks.h"
#include "ZuvedovIdovev/parse/statementsplitter.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

// A chain read with the splitter's syntax copy is the chain read from the text alone.
TEST(FlowchartLinks, ReadsTheSameChainWithTheSplittersSyntax)
{
    const char *const lines[] = {
        "A -- x; y --> B; C -->|p-q| D",
        "A[\"a-->b\"] --> B & C[(db)]",
        "A -. t .-> B -->|u| C",
        "A{{x--y}} == z ==> B[/in/]",
        "A -- x #35; y --> B; A>q--] ~~~ E",
        "  n1 -->  n2  ;n2 --- n3",
        "A --> & B",
    };
    int chains = 0;
    for (const char *line : lines) {
        for (const MermaidParser::Written &statement :
             MermaidParser::splitStatements(QString::fromUtf8(line), true)) {
            QList<QString> alone;
            QList<QString> given;
            const auto expected = MermaidParser::readLinkChain(statement.text, alone);
            const auto chain = MermaidParser::readLinkChain(statement.text, given, &statement.syntax);
            ASSERT_EQ(chain.has_value(), expected.has_value()) << statement.text.toStdString();
            EXPECT_EQ(given, alone) << statement.text.toStdString();
            if (!chain)
                continue;
            ++chains;
            EXPECT_EQ(chain->groups, expected->groups) << statement.text.toStdString();
            EXPECT_EQ(chain->links, expected->links) << statement.text.toStdString();
        }
    }
    EXPECT_GE(chains, 8);
}

// The given syntax is the one read: with the label unmasked, its arrow reads as a second link.
TEST(FlowchartLinks, ReadsTheGivenSyntax)
{
    const QString text = QStringLiteral("A[\"p --> q\"] --> B");
    const QString syntax = MermaidParser::splitStatements(text, false).first().syntax;
    QList<QString> unreadable;
    const auto masked = MermaidParser::readLinkChain(text, unreadable, &syntax);
    ASSERT_TRUE(masked.has_value());
    ASSERT_EQ(masked->links.size(), 1);
    ASSERT_EQ(masked->groups.size(), 2);
    EXPECT_EQ(masked->groups.first().first().label, QStringLiteral("p --> q"));
    const auto unmasked = MermaidParser::readLinkChain(text, unreadable, &text);
    EXPECT_FALSE(unmasked && unmasked->links.size() == 1);
}

// A node statement read with the splitter's syntax copy is the node read from the text alone.
TEST(FlowchartLinks, ReadsTheSameNodeWithTheSplittersSyntax)
{
    const char *const lines[] = {
        "n1[Step 1]; A[\"x]y\"]; B([a(b)c]); C{{p}q}}",
        "D[(db)]; E>flag]; F[/in\\]; G(((x)))",
        "H:::hot; I[t]:::cold; J@{ shape: rect }; K[\"a;b\"]",
        "L[x] tail; M((",
    };
    int nodes = 0;
    for (const char *line : lines) {
        for (const MermaidParser::Written &statement :
             MermaidParser::splitStatements(QString::fromUtf8(line), true)) {
            const auto expected = MermaidParser::parseNodeReference(statement.text);
            const auto node = MermaidParser::parseNodeReference(statement.text, &statement.syntax);
            ASSERT_EQ(node.has_value(), expected.has_value()) << statement.text.toStdString();
            if (!node)
                continue;
            ++nodes;
            EXPECT_EQ(*node, *expected) << statement.text.toStdString();
        }
    }
    EXPECT_GE(nodes, 12);
}

// The given syntax is the one read: with the quoted label unmasked, its "]" ends the shape early.
TEST(FlowchartLinks, ReadsTheNodesGivenSyntax)
{
    const QString text = QStringLiteral("A[\"x]y\"]");
    const QString syntax = MermaidParser::splitStatements(text, false).first().syntax;
    const auto masked = MermaidParser::parseNodeReference(text, &syntax);
    ASSERT_TRUE(masked.has_value());
    EXPECT_EQ(masked->label, QStringLiteral("x]y"));
    const auto unmasked = MermaidParser::parseNodeReference(text, &text);
    EXPECT_FALSE(unmasked && unmasked->label == masked->label);
}

} // namespace

// Ids are letters, digits and "_" from any script, with "-", "." and "&" only between them; the
// first character that is none of these ends the id, and what follows must be a shape.
TEST(FlowchartLinks, ReadsNodeIdsAcrossScripts)
{
    struct Case
    {
        const char *text;
        std::optional<QString> id;
    };
    const Case cases[] = {
        {"abc_9", u"abc_9"_qs},
        {"a-b.c&d", u"a-b.c&d"_qs},
        {"Zz09[label]", u"Zz09"_qs},
        {"\xC3\xA9\x31", u"\u00e9\x31"_qs},
        {"\xF0\x9D\x92\xB3y(round)", QString::fromUtf8("\xF0\x9D\x92\xB3y")},
        {"a{b}", u"a"_qs},
        {"a`b", std::nullopt},
        {"a^", std::nullopt},
        {"-a", std::nullopt},
        {"a--", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto node = MermaidParser::parseNodeReference(QString::fromUtf8(c.text));
        ASSERT_EQ(node.has_value(), c.id.has_value()) << c.text;
        if (node) {
            EXPECT_EQ(node->id, *c.id) << c.text;
        }
    }
}
