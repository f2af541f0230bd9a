#include "ZuvedovIdovev/readers/workflowparser.h"
#include "ZuvedovIdovev/text/diagramtext.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ZuvedovIdovev;

namespace workflowparser_test {

std::string parsed(const QString &text)
{
    const auto chart = TrellanParser::parse(text);
    return chart ? DiagramDescribe::flowchart(*chart) : "none";
}

struct Case
{
    const char *text;
    const char *expected;
};

class WorkflowTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(WorkflowTable, ReadsTheFlowchart)
{
    EXPECT_EQ(parsed(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

const Case cases[] = {
    {"", "none"},
    {"graph TD\nA-->B", "none"},
    {"workflow w\nagent a", "none"},
    {"trel 1\n# c\n\nworkflow w\n  edges\n    a -> b", "TD; a; b; a --> b"},
    {"workflow w\n  agent Writer\n    model: gpt", "TD; Writer \"Writer\ngpt\""},
    {"workflow w\n  defaults\n    model: base\n  agent Writer\n  tool T\n    model: x", "TD; Writer \"Writer\nbase\"; T (cylinder)"},
    {"workflow w\n  subgraph Review\n    ref: flows/review/main.flow", "TD; Review \"Review\nmain.flow\" (subroutine)"},
    {"workflow w\n  manager_loop M\n    subgraph_ref: \"a\\\\b\"", "TD; M \"M\nb\" (rounded)"},
    {"workflow w\n  subgraph S\n    ref: dir/\u0338x", "TD; S \"S\ndir/\u0338x\" (subroutine)"},
    {"workflow w\n  subgraph S\n    ref: //", "TD; S \"S\n//\" (subroutine)"},
    {"workflow w\n  human H\n    label: \"Ask a #human\"\n  conditional C\n    label:\n      nested: x",
     "TD; H \"Ask a #human\" (stadium); C (diamond)"},
    {"workflow w\n  edges\n    a -> b when outcome == approved\n    a -> c when score > 5\n    a -> d label: Finished when x == y\n    a -> e on timeout\n    a -> a loop\n    a -> f label: '' when x == y\n    else -> g\n    nothing here",
     "TD; a; b; c; d; e; f; a -->|approved| b; a -->|score > 5| c; a -->|Finished| d; a -->|on timeout| e; a -->|restart| a; a --> f"},
    {"workflow w\n  parallel P -> a, b\n  edges\n    P -> a\n    P -> a label: again",
     "TD; P (hexagon); a; b; P --> a; P --> b; P -->|again| a"},
    {"workflow w\n  parallel P->a", "TD; P->a (hexagon); a; P->a --> a"},
    {"workflow w\n  parallel P\n    branch: x\n      deeper: y\n    other: z\n  fan_in J <- x, y\n    ignored\n  edges\n    x -> J",
     "TD; P (hexagon); x; J (circle); y; P --> x; x --> J; y --> J"},
    {"workflow w\n  edges\n    a -> b\n  agent b\n  agent b2 # comment\n  goal:\n    text\n  start: a",
     "TD; a; b; b2; a --> b"},
    {"workflow w\n  vars\n    agent hidden\n  agent shown", "TD; shown"},
    {"workflow w\n  agent a\nagent after", "TD; a"},
};

INSTANTIATE_TEST_SUITE_P(Reader, WorkflowTable, ::testing::ValuesIn(cases));

const Case regressions[] = {
    // CR LF line ends and a byte-order mark read like plain LF text.
    {"\xEF\xBB\xBFworkflow w\r\n  edges\r\n    a -> b\r\n", "TD; a; b; a --> b"},
};

INSTANTIATE_TEST_SUITE_P(Regressions, WorkflowTable, ::testing::ValuesIn(regressions));

TEST(WorkflowParser, Caps)
{
    auto edges = [](int count) {
        QString text = u"workflow w\n  edges\n"_qs;
        for (int i = 0; i < count; ++i)
            text += u"    n"_qs + QString::number(i) + u" -> m\n"_qs;
        return text;
    };
    const auto atCap = TrellanParser::parse(edges(500));
    ASSERT_TRUE(atCap);
    EXPECT_EQ(atCap->edges.size(), 500);
    EXPECT_FALSE(TrellanParser::parse(edges(501)));

    const QString head = u"workflow w\n  agent a\n"_qs;
    const QString atSize = head + QString(50000 - head.size(), u' ');
    EXPECT_TRUE(TrellanParser::parse(atSize));
    EXPECT_FALSE(TrellanParser::parse(QString(atSize + u' ')));
}

TEST(WorkflowSourceEntry, CountsTheTextAsGiven)
{
    using namespace ZuvedovIdovev;
    const QString minimal = u"workflow w\n  agent a\n"_qs;
    const qsizetype pad = 50000 - minimal.size();
    const QString atLimit = minimal + u"#" + QString(pad - 1, u'\u00e9');
    EXPECT_EQ(DiagramText::characterCount(atLimit), 50000);
    EXPECT_TRUE(TrellanParser::parse(atLimit));
    EXPECT_FALSE(TrellanParser::parse(QString(atLimit + u'x')));
    // A byte-order mark counts: the same text with one in front is over the limit.
    EXPECT_FALSE(TrellanParser::parse(QString(QChar(0xFEFF) + atLimit)));
    const QString crlf = minimal + u"#" + QString(pad - 3, u'x') + u"\r\n";
    EXPECT_EQ(DiagramText::characterCount(crlf), 50000 - 1);
    EXPECT_TRUE(TrellanParser::parse(crlf));
    EXPECT_FALSE(TrellanParser::parse(QString()));
}

TEST(WorkflowSourceEntry, SplitsPathsAtWholeSeparators)
{
    using ZuvedovIdovev::TrellanParser::splitAtPathSeparators;
    const qsizetype all = std::numeric_limits<qsizetype>::max();
    auto texts = [](const QList<QStringView> &pieces) {
        QStringList out;
        for (QStringView piece : pieces)
            out.append(piece.toString());
        return out;
    };
    EXPECT_EQ(texts(splitAtPathSeparators(u"a/b\\c", all, true)), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
    EXPECT_EQ(texts(splitAtPathSeparators(u"/a//b/", all, true)), (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_EQ(texts(splitAtPathSeparators(u"plain", all, true)), QStringList{u"plain"_qs});
    EXPECT_EQ(texts(splitAtPathSeparators(u"", all, true)), QStringList());
    EXPECT_EQ(texts(splitAtPathSeparators(u"//\\", all, true)), QStringList());
    EXPECT_EQ(texts(splitAtPathSeparators(u"/a/", all, false)), (QStringList{QString(), u"a"_qs, QString()}));
    EXPECT_EQ(texts(splitAtPathSeparators(u"a/b/c", 1, false)), (QStringList{u"a"_qs, u"b/c"_qs}));
    EXPECT_EQ(texts(splitAtPathSeparators(u"a/b", 0, false)), QStringList{u"a/b"_qs});
    // A slash that carries a combining mark is part of the name.
    EXPECT_EQ(texts(splitAtPathSeparators(u"dir/\u0338x/file", all, true)), (QStringList{u"dir/\u0338x"_qs, u"file"_qs}));
}

} // namespace workflowparser_test
