#include "ZuvedovIdovev/readers/gitlogparser.h"

#include <QtCore/QStringList>

#include <algorithm>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace gitlogparser_test {

// "branches [main,dev]; aaaaaaa@main; *bbbbbbb@dev<0,1 #v1" — "*" marks a merge, "<" the
// parent positions, "#" the tag.
std::string describe(const GitGraph &graph)
{
    QStringList parts{u"branches [" + graph.branches.join(u',') + u']'};
    for (const GitGraph::Commit &commit : graph.commits) {
        EXPECT_TRUE(commit.hasExplicitID);
        EXPECT_TRUE(graph.branches.contains(commit.branch));
        QString text = (commit.isMerge ? u"*" : u"") + commit.id + u'@' + commit.branch;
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

std::string parsed(const QString &text)
{
    const auto graph = GitLogParser::parse(text);
    return graph ? describe(*graph) : "none";
}

struct Case
{
    const char *text;
    const char *expected;
};

class GitLogTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(GitLogTable, ReadsTheGraph)
{
    EXPECT_EQ(parsed(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

const Case cases[] = {
    // Nothing to read.
    {"", "none"},
    {"\n\n  \n", "none"},
    {"commit 1234567890abcdef1234567890abcdef12345678\nAuthor: A U Thor <a@example.org>\n"
     "Date:   Mon Dec 14 10:00:00 2026 +0100\n\n    Initial commit\n",
     "none"},
    {"123456 short hash", "none"},
    {"123456g not hexadecimal", "none"},
    // Hashes only, newest first: unconnected commits in line order.
    {"1111111 (dev)\n2222222\n3333333 (main)",
     "branches [dev,main]; 1111111@dev; 2222222@main; 3333333@main"},
    // Ref names.
    {"* a1b2c3d (HEAD -> main, origin/main, tag: stable) Initial commit",
     "branches [main]; a1b2c3d@main #stable"},
    {"a1b2c3d (origin/HEAD, origin/dev)", "branches [dev]; a1b2c3d@dev"},
    {"a1b2c3d (tag: alpha, tag: beta)", "branches [main]; a1b2c3d@main #alpha"},
    {"a1b2c3d (release, main)", "branches [release]; a1b2c3d@release"},
    {"a1b2c3d (feature, HEAD -> main)", "branches [main]; a1b2c3d@main"},
    {"a1b2c3d (origin/dev, feature)", "branches [feature]; a1b2c3d@feature"},
    {"a1b2c3d (upstream/dev)", "branches [upstream/dev]; a1b2c3d@upstream/dev"},
    {"a1b2c3d (HEAD -> , tag: , dev)", "branches [dev]; a1b2c3d@dev"},
    {"a1b2c3d (origin/, origin/HEAD, ,, HEAD)", "branches [main]; a1b2c3d@main"},
    {"a1b2c3d (dev, feature", "branches [dev]; a1b2c3d@dev"},
    {"a1b2c3d (dev) subject (feature)", "branches [dev]; a1b2c3d@dev"},
    {"a1b2c3d fix the thing (dev)", "branches [main]; a1b2c3d@main"},
    {"a1b2c3d ()", "branches [main]; a1b2c3d@main"},
    {"a1b2c3d (Tag: x, Origin/y)", "branches [Tag: x]; a1b2c3d@Tag: x"},
    // (HEAD) alone names no branch: the commit takes its first parent's.
    {"bbbbbbb aaaaaaa (HEAD) x\naaaaaaa (dev) y", "branches [dev]; aaaaaaa@dev; bbbbbbb@dev<0"},
    // Parents: the first two are kept; a merge stays a merge without its second parent.
    {"ddddddd aaaaaaa bbbbbbb ccccccc\naaaaaaa\nbbbbbbb\nccccccc",
     "branches [main]; aaaaaaa@main; bbbbbbb@main; *ddddddd@main<0,1; ccccccc@main"},
    {"bbbbbbb aaaaaaa fffffff\naaaaaaa", "branches [main]; aaaaaaa@main; *bbbbbbb@main<0"},
    {"bbbbbbb aaaaaaa0\naaaaaaa", "branches [main]; bbbbbbb@main; aaaaaaa@main"},
    {"1111111 2222222 cafebabe Fix it\n2222222\ncafebabe",
     "branches [main]; 2222222@main; cafebab@main; *1111111@main<0,1"},
    // Among commits whose parents are placed, the earlier line goes first.
    {"ccccccc aaaaaaa\nbbbbbbb\naaaaaaa", "branches [main]; bbbbbbb@main; aaaaaaa@main; ccccccc@main<1"},
    // Long hashes give 7-character ids; a shared prefix still makes two commits.
    {"1234567890abcdef1234567890abcdef12345678 (dev)\n1234567ffff",
     "branches [dev,main]; 1234567@dev; 1234567@main"},
    // The first line of a hash wins.
    {"aaaaaaa bbbbbbb (dev)\nbbbbbbb\naaaaaaa (x)", "branches [dev]; bbbbbbb@dev; aaaaaaa@dev<0"},
    // Cycles yield nothing.
    {"aaaaaaa bbbbbbb\nbbbbbbb aaaaaaa", "none"},
    {"aaaaaaa aaaaaaa", "none"},
    {"1111111\naaaaaaa ccccccc\nbbbbbbb aaaaaaa\nccccccc bbbbbbb", "none"},
    // Graph drawing, blank lines and white space.
    {"| * \n|/\n\n*   2222222 1111111 (dev)\n|\\  \n| * 1111111\n_/ \n",
     "branches [dev]; 1111111@dev; 2222222@dev<0"},
    {"2222222 1111111 (dev)\r\n1111111\r\n", "branches [dev]; 1111111@dev; 2222222@dev<0"},
    {"\xEF\xBB\xBF" "1111111 (dev)", "branches [dev]; 1111111@dev"},
    {"\xE2\x80\x83" "1111111\t\t(dev)\xE2\x80\x83", "branches [dev]; 1111111@dev"},
    // The worked example: a later named line claims the first-parent chain.
    {"eeeeeee ddddddd (feature) E\nccccccc bbbbbbb (HEAD -> main) C\nddddddd bbbbbbb D\n"
     "bbbbbbb aaaaaaa B\naaaaaaa A",
     "branches [feature,main]; aaaaaaa@feature; bbbbbbb@feature<0; ccccccc@main<1; "
     "ddddddd@feature<1; eeeeeee@feature<3"},
    // A chain already claimed by a later commit is not taken over; unnamed side lines keep
    // what they took over from their first parent.
    {"3333333 2222222 (b)\n4444444 2222222 (a)\n5555555 1111111\n2222222 1111111\n1111111 (root)",
     "branches [root,a,b]; 1111111@root; 5555555@root<0; 2222222@a<0; 3333333@b<2; 4444444@a<2"},
};

INSTANTIATE_TEST_SUITE_P(GitLogParser, GitLogTable, ::testing::ValuesIn(cases));

QString hashOf(qint64 i)
{
    return u"%1"_qs.arg(i, 7, 16, QChar(u'0'));
}

// A chain of `count` commits, newest first, each the child of the next line.
QString chain(qint64 count)
{
    QString text;
    for (qint64 i = count - 1; i >= 0; --i) {
        text += hashOf(i);
        if (i > 0)
            text += u' ' + hashOf(i - 1);
        text += u" step\n";
    }
    return text;
}

TEST(GitLogParser, CapsParentLinks)
{
    const struct
    {
        qint64 commits;
        bool accepted;
    } cases[] = {{1, true}, {501, true}, {502, false}};
    for (const auto &c : cases) {
        const auto graph = GitLogParser::parse(chain(c.commits));
        ASSERT_EQ(graph.has_value(), c.accepted) << c.commits;
        if (!graph)
            continue;
        ASSERT_EQ(graph->commits.size(), c.commits);
        for (qint64 i = 0; i < c.commits; ++i) {
            EXPECT_EQ(graph->commits.at(i).id, hashOf(i));
            EXPECT_EQ(graph->commits.at(i).parents, i == 0 ? QList<qint64>{} : QList<qint64>{i - 1});
        }
    }
}

TEST(GitLogParser, CapsTheTextSize)
{
    const struct
    {
        qsizetype length;
        bool accepted;
    } cases[] = {{50000, true}, {50001, false}};
    for (const auto &c : cases) {
        QString text = u"1111111 "_qs;
        text += QString(c.length - text.size(), u'x');
        ASSERT_EQ(text.size(), c.length);
        EXPECT_EQ(GitLogParser::parse(text).has_value(), c.accepted) << c.length;
    }
    // User-perceived characters count, not code units: 20000 letters with two accents each.
    QString accented = u"1111111 "_qs;
    for (int i = 0; i < 20000; ++i)
        accented += u"e\u0301\u0301"_qs;
    EXPECT_TRUE(GitLogParser::parse(accented).has_value());
}

TEST(GitLogParser, WideMergesStayOrdered)
{
    // Many roots merged pairwise, newest first: every parent position lies before its child.
    QString text;
    for (qint64 i = 0; i < 200; ++i)
        text += hashOf(1000 + i) + u' ' + hashOf(2 * i) + u' ' + hashOf(2 * i + 1) + u'\n';
    for (qint64 i = 399; i >= 0; --i)
        text += hashOf(i) + u'\n';
    const auto graph = GitLogParser::parse(text);
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->commits.size(), 600);
    for (qsizetype p = 0; p < graph->commits.size(); ++p) {
        const GitGraph::Commit &commit = graph->commits.at(p);
        EXPECT_EQ(commit.isMerge, commit.parents.size() == 2);
        for (qint64 parent : commit.parents)
            EXPECT_LT(parent, p);
    }
}

// The order as a ready list kept sorted by binary-search insertion: the reader must place the
// commits exactly so, whatever structure it uses to do it.
QList<qint64> readyListOrder(const QList<QList<qint64>> &parentsOfLine)
{
    const qint64 count = parentsOfLine.size();
    QList<qint64> waiting(count);
    QList<QList<qint64>> children(count);
    for (qint64 r = 0; r < count; ++r) {
        waiting[r] = parentsOfLine[r].size();
        for (qint64 parent : parentsOfLine[r])
            children[parent].append(r);
    }
    QList<qint64> ready;
    for (qint64 r = 0; r < count; ++r) {
        if (waiting[r] == 0)
            ready.append(r);
    }
    for (qsizetype next = 0; next < ready.size(); ++next) {
        for (qint64 child : children[ready[next]]) {
            if (--waiting[child] == 0) {
                const auto at = std::lower_bound(ready.begin() + next + 1, ready.end(), child);
                ready.insert(at - ready.begin(), child);
            }
        }
    }
    return ready;
}

TEST(GitLogParser, PlacesCommitsAsTheSortedReadyList)
{
    quint32 state = 12345;
    const auto random = [&state](quint32 bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    for (int round = 0; round < 20; ++round) {
        const qint64 count = 40 + random(80);
        // Commit k may have parents among commits made before it; the lines come shuffled.
        QList<qint64> lineOf(count);
        for (qint64 k = 0; k < count; ++k)
            lineOf[k] = k;
        for (qint64 k = count - 1; k > 0; --k)
            std::swap(lineOf[k], lineOf[random(quint32(k + 1))]);
        QList<QList<qint64>> parentsOfLine(count);
        QList<QString> lines(count);
        for (qint64 k = 0; k < count; ++k) {
            QString line = hashOf(lineOf[k]);
            for (quint32 p = 0; k > 0 && p < random(3); ++p) {
                const qint64 parent = random(quint32(k));
                parentsOfLine[lineOf[k]].append(lineOf[parent]);
                line += u' ' + hashOf(lineOf[parent]);
            }
            lines[lineOf[k]] = line;
        }
        const auto graph = GitLogParser::parse(lines.join(u'\n'));
        ASSERT_TRUE(graph) << round;
        const QList<qint64> expected = readyListOrder(parentsOfLine);
        ASSERT_EQ(graph->commits.size(), expected.size()) << round;
        for (qsizetype p = 0; p < expected.size(); ++p)
            EXPECT_EQ(graph->commits.at(p).id, hashOf(expected[p])) << round << " " << p;
    }
}

} // namespace gitlogparser_test
