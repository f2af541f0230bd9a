#include "ZuvedovIdovev/grammar/treeviewgrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ZuvedovIdovev;

namespace treeviewgrammar_test {

// "name (dir) ##"desc" [child, child]".
QString node(const TreeViewNode &node)
{
    QString text = node.label;
    if (node.isDirectory)
        text += u" (dir)";
    if (node.description)
        text += u" ##\"" + *node.description + u'"';
    if (!node.children.isEmpty()) {
        QStringList children;
        for (const TreeViewNode &child : node.children)
            children.append(treeviewgrammar_test::node(child));
        text += u" [" + children.join(u", ") + u']';
    }
    return text;
}

std::string describe(const TreeViewDiagram &diagram)
{
    QStringList roots;
    for (const TreeViewNode &root : diagram.roots)
        roots.append(node(root));
    return roots.join(u"; ").toStdString();
}

std::string parsed(const QString &text)
{
    return ChartDescribe::parsed<TreeViewDiagram>(text, describe);
}

TEST(TreeViewGrammar, ReadsEntriesNamesAndNesting)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        // Box-drawing characters count as indentation.
        {"├── src/ ## sources\n│   └── main.c", "src (dir) ##\"sources\" [main.c]"},
        {"project/\n├── src/\n│   ├── main.c\n│   └── util.c\n└── README.md",
         "project (dir) [src (dir) [main.c, util.c], README.md]"},
        // A tab is four spaces wide.
        {"a\n\tb\n    c", "a [b, c]"},
        {"a\n  b\n    c\n  d\ne", "a [b [c], d]; e"},
        // Classes, icons and quotes leave the name.
        {"docs/:::highlight\nicon(fa:book) manual", "docs (dir); manual"},
        {"icon(a) x icon(b)\nicon(open y", "x; icon(open y"},
        {"\"quoted name\"\n\"a/\"\n\"b\"/", "quoted name; a/; b (dir)"},
        {"\"\n\"\"\n/\nicon(x)\nkept", "\"; kept"},
        // Descriptions: the first "##" splits; nothing after it is an empty description.
        {"readme ##\nb ## one ## two\nc ## d:::e", "readme ##\"\"; b ##\"one ## two\"; c ##\"d:::e\""},
        {"## only a description\nx", "x"},
        // Indentation that falls between levels ends the tree.
        {"a\n    b\n  c\nd", "a [b]"},
        {"    a\nb", "a"},
        {"a\n    b\nc", "a [b]; c"},
        {"a\n    b\n        c\n      d\ne", "a [b [c]]"},
        // Lines of drawing characters and comments are no entries and end nothing.
        {"a\n│   │\n  b\n%% note\n  c", "a [b, c]"},
        {"%% only a comment", "none"},
        {"│\n└──", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(u"treeView-beta\n" + QString::fromUtf8(c.body)), c.expected) << c.body;
}

TEST(TreeViewGrammar, ReadsTheTextTheEntryPrepares)
{
    const struct
    {
        const char16_t *text;
        const char *expected;
    } cases[] = {
        {u"\uFEFFtreeView-beta\r\na/\r\n  b\r\n", "a (dir) [b]"},
        {u"---\ntitle: Files\n---\n%% lead\n\n  treeView\nroot\n  leaf", "root [leaf]"},
        {u"treeView-beta\naccTitle: Files\n    x\n      y", "x [y]"},
        {u"treeview\nx", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(TreeViewGrammar, EntriesBeforeTheHeaderAreIgnoredWhenCalledDirectly)
{
    const auto diagram = MermaidParser::parseTreeView(u"stray\ntreeView-beta\n  kept");
    ASSERT_TRUE(diagram);
    EXPECT_EQ(describe(*diagram), "kept");
    EXPECT_FALSE(MermaidParser::parseTreeView(u"no header\n  here"));
}

TEST(TreeViewGrammar, SiblingGroupAdvancesPastWhatItTakes)
{
    auto row = [](qint64 depth, const char16_t *label) {
        return MermaidParser::TreeViewRow{depth, {QString::fromUtf16(label), std::nullopt, false}};
    };
    const QList<MermaidParser::TreeViewRow> rows{row(2, u"a"), row(4, u"b"), row(2, u"c"),
                                                 row(0, u"d")};
    qsizetype index = 0;
    const QList<TreeViewNode> group = MermaidParser::buildTreeViewNodes(2, index, rows);
    EXPECT_EQ(describe(TreeViewDiagram{group}), "a [b]; c");
    EXPECT_EQ(index, 3);
    qsizetype past = rows.size();
    EXPECT_TRUE(MermaidParser::buildTreeViewNodes(0, past, rows).isEmpty());
}

TEST(TreeViewGrammar, DiagnosesABodyWithoutEntries)
{
    const QList<ParseDiagnostic> diagnostics =
        MermaidParser::diagnose(u"%% files\ntreeView-beta\n%% nothing yet\n│  └──");
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics.first(),
              (ParseDiagnostic{ParseDiagnostic::Severity::error, 2,
                               u"recognized 'treeView-beta' but the body produced no usable "
                               u"content — check the type's core syntax"_qs}));
    EXPECT_TRUE(MermaidParser::diagnose(u"treeView-beta\na\n  b").isEmpty());
}

TEST(TreeViewGrammar, TreesCompareAndHashAtEveryDepth)
{
    const TreeViewDiagram base{{{u"r"_qs, std::nullopt, true, {{u"c"_qs, u"d"_qs, false, {{u"g"_qs, std::nullopt, false, {}}}}}}}};
    const std::function<void(TreeViewDiagram &)> changes[] = {
        [](TreeViewDiagram &d) { d.roots[0].children[0].children[0].label = u"h"_qs; },
        [](TreeViewDiagram &d) { d.roots[0].description = QString(); },
        [](TreeViewDiagram &d) { d.roots[0].children[0].isDirectory = true; },
        [](TreeViewDiagram &d) { d.roots[0].children[0].children.clear(); },
        [](TreeViewDiagram &d) { d.roots.append(TreeViewNode{u"r"_qs, {}, false, {}}); },
    };
    const TreeViewDiagram copy = base;
    EXPECT_TRUE(copy == base);
    EXPECT_EQ(qHash(copy), qHash(base));
    for (qsizetype i = 0; i < qsizetype(std::size(changes)); ++i) {
        TreeViewDiagram changed = base;
        changes[i](changed);
        EXPECT_FALSE(changed == base) << i;
        EXPECT_NE(qHash(changed), qHash(base)) << i;
    }
}

TEST(TreeViewGrammar, DeepAndWideTextsStayLinear)
{
    // A staircase as deep as the size cap allows, then many siblings: both parse whole.
    QString deep = u"treeView-beta\n"_qs;
    qsizetype levels = 0;
    while (deep.size() + levels + 3 < MermaidParser::maxTextSize) {
        deep += QString(levels, u' ') + u"n\n";
        ++levels;
    }
    const auto deepDiagram = MermaidParser::parse(deep);
    ASSERT_TRUE(deepDiagram);
    qsizetype depth = 0;
    for (const TreeViewNode *n = &deepDiagram->model<TreeViewDiagram>()->roots.first();;
         n = &n->children.first()) {
        ++depth;
        if (n->children.isEmpty())
            break;
    }
    EXPECT_EQ(depth, levels);

    QString wide = u"treeView-beta\nroot\n"_qs;
    while (wide.size() < MermaidParser::maxTextSize - 10)
        wide += u" ├─ f\n"_qs;
    const auto wideDiagram = MermaidParser::parse(wide);
    ASSERT_TRUE(wideDiagram);
    EXPECT_EQ(wideDiagram->model<TreeViewDiagram>()->roots.first().children.size(),
              wide.count(u'f'));
}

} // namespace treeviewgrammar_test
