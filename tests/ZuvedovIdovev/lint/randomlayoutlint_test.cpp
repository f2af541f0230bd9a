#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ZuvedovIdovev;

namespace {

QSizeF measure(const QString &text, double fontSize)
{
    return QSizeF(0.6 * fontSize * double(text.size()), 1.2 * fontSize);
}

// Random diagram sources of one seed: small graphs, repeated ids and edges, empty and long labels.
class SourceMaker
{
public:
    explicit SourceMaker(quint32 seed) : m_random(seed) {}

    int below(int n) { return int(m_random.bounded(quint32(n))); }
    QString id() { return u"n%1"_qs.arg(below(8)); }
    QString word()
    {
        static const char *words[] = {"go", "stop", "a longer label", "x", "review the draft", "ok"};
        return QString::fromLatin1(words[below(6)]);
    }

    QString flowchart()
    {
        QString text = below(2) ? u"flowchart TD\n"_qs : u"flowchart LR\n"_qs;
        // Repeated edges and edges both ways between one pair included.
        for (int i = below(10) + 1; i > 0; --i) {
            const QString from = id(), to = id();
            text += u"  "_qs + from + (below(3) ? u" --> "_qs : u" -->|"_qs + word() + u"| ") + to + u'\n';
        }
        return text;
    }
    QString sequence()
    {
        QString text = u"sequenceDiagram\n"_qs;
        for (int i = below(8) + 1; i > 0; --i)
            text += u"  A"_qs + QString::number(below(4)) + u"->>A" + QString::number(below(4)) + u": " + word() + u'\n';
        return text;
    }
    QString classes()
    {
        static const char *arrows[] = {"<|--", "*--", "o--", "-->", "..>", "..|>", "--"};
        QString text = u"classDiagram\n"_qs;
        for (int i = below(8) + 1; i > 0; --i)
            text += u"  C"_qs + QString::number(below(6)) + u' ' + QString::fromLatin1(arrows[below(7)]) + u" C"
                + QString::number(below(6)) + u'\n';
        return text;
    }
    QString er()
    {
        QString text = u"erDiagram\n"_qs;
        for (int i = below(6) + 1; i > 0; --i)
            text += u"  E"_qs + QString::number(below(5)) + u" ||--o{ E" + QString::number(below(5)) + u" : " + u"has"
                + QString::number(i) + u'\n';
        return text;
    }
    QString state()
    {
        QString text = u"stateDiagram-v2\n  [*] --> S0\n"_qs;
        for (int i = below(8) + 1; i > 0; --i) {
            const QString from = u"S"_qs + QString::number(below(5)), to = u"S"_qs + QString::number(below(5));
            text += u"  "_qs + from + u" --> " + to + (below(3) ? QString() : u" : "_qs + word()) + u'\n';
        }
        return text;
    }
    QString pie()
    {
        QString text = u"pie title Share\n"_qs;
        for (int i = below(6) + 1; i > 0; --i)
            text += u"  \"slice "_qs + QString::number(i) + u"\" : " + QString::number(below(50) + 1) + u'\n';
        return text;
    }
    QString journey()
    {
        QString text = u"journey\n  title Day\n  section Morning\n"_qs;
        for (int i = below(5) + 1; i > 0; --i)
            text += u"    Task "_qs + QString::number(i) + u": " + QString::number(below(5) + 1) + u": Me\n";
        return text;
    }
    QString gitGraph()
    {
        QString text = u"gitGraph\n  commit\n  branch dev\n  checkout dev\n"_qs;
        for (int i = below(4) + 1; i > 0; --i)
            text += u"  commit\n"_qs;
        return text + u"  checkout main\n  merge dev\n  commit\n"_qs;
    }
    QString sankey()
    {
        QString text = u"sankey-beta\n"_qs;
        for (int i = below(5) + 1; i > 0; --i)
            text += u"S"_qs + QString::number(i) + u",T" + QString::number(below(3)) + u',' + QString::number(below(9) + 1)
                + u'\n';
        return text;
    }

    QString gantt()
    {
        QString text = u"gantt\n  title Plan\n  dateFormat YYYY-MM-DD\n"_qs;
        for (int i = below(8) + 1; i > 0; --i) {
            if (below(3) == 0)
                text += u"  section "_qs + word() + u'\n';
            text += u"  "_qs + word() + u' ' + QString::number(i) + u": " + (below(4) ? u""_qs : u"crit, "_qs)
                + QString::number(below(5) + 1) + u"d\n";
        }
        return text;
    }
    QString timeline()
    {
        QString text = below(2) ? u"timeline\n  title History\n"_qs : u"timeline\n"_qs;
        for (int i = below(6) + 1; i > 0; --i) {
            if (below(3) == 0)
                text += u"  section "_qs + word() + u'\n';
            text += u"  "_qs + QString::number(2000 + i);
            for (int e = below(3) + 1; e > 0; --e)
                text += u" : "_qs + word();
            text += u'\n';
        }
        return text;
    }
    QString mindmap()
    {
        QString text = u"mindmap\n  root((Centre))\n"_qs;
        int depth = 1;
        for (int i = below(10) + 1; i > 0; --i) {
            depth = std::clamp(depth + below(3) - 1, 1, 3);
            text += QString(2 + 2 * depth, u' ') + word() + QString::number(i) + u'\n';
        }
        return text;
    }
    QString quadrant()
    {
        QString text = u"quadrantChart\n  title Reach\n  x-axis Low --> High\n  y-axis Low --> High\n"_qs;
        for (int q = 1; q <= 4; ++q)
            if (below(2))
                text += u"  quadrant-"_qs + QString::number(q) + u' ' + word() + u'\n';
        for (int i = below(8) + 1; i > 0; --i)
            text += u"  P"_qs + QString::number(i) + u": [0." + QString::number(below(9) + 1) + u", 0."
                + QString::number(below(9) + 1) + u"]\n";
        return text;
    }
    QString packet()
    {
        QString text = below(2) ? u"packet-beta\n  title Header\n"_qs : u"packet-beta\n"_qs;
        for (int i = below(8) + 1; i > 0; --i)
            text += u"  +"_qs + QString::number(below(16) + 1) + u": \"" + word() + u"\"\n";
        return text;
    }
    QString xyChart()
    {
        const int count = below(6) + 1;
        QString text = u"xychart-beta\n  title \"Sales\"\n  x-axis ["_qs;
        for (int i = 0; i < count; ++i)
            text += (i ? u", "_qs : QString()) + u"m" + QString::number(i);
        text += u"]\n  y-axis \"Revenue\" 0 --> 100\n"_qs;
        for (int series = below(3) + 1; series > 0; --series) {
            text += below(2) ? u"  bar ["_qs : u"  line ["_qs;
            for (int i = 0; i < count; ++i)
                text += (i ? u", "_qs : QString()) + QString::number(below(100));
            text += u"]\n"_qs;
        }
        return text;
    }
    QString kanban()
    {
        QString text = u"kanban\n"_qs;
        for (int c = below(4) + 1; c > 0; --c) {
            text += u"  column"_qs + QString::number(c) + u'[' + word() + u"]\n";
            for (int i = below(4); i > 0; --i)
                text += u"    c"_qs + QString::number(c) + u'_' + QString::number(i) + u'[' + word() + u']'
                    + (below(2) ? u"@{ ticket: 7, priority: 'High' }"_qs : QString()) + u'\n';
        }
        return text;
    }
    QString radar()
    {
        const int axes = below(5) + 3;
        QString text = u"radar-beta\n  title Skills\n  axis "_qs;
        for (int i = 0; i < axes; ++i)
            text += (i ? u", "_qs : QString()) + u"a" + QString::number(i);
        text += u'\n';
        for (int c = below(3) + 1; c > 0; --c) {
            text += u"  curve c"_qs + QString::number(c) + u'{';
            for (int i = 0; i < axes; ++i)
                text += (i ? u", "_qs : QString()) + QString::number(below(100));
            text += u"}\n"_qs;
        }
        return text;
    }
    QString treemap()
    {
        QString text = u"treemap-beta\n\"Root\"\n"_qs;
        for (int g = below(4) + 1; g > 0; --g) {
            text += u"  \"Group "_qs + QString::number(g) + u"\"\n";
            for (int i = below(4) + 1; i > 0; --i)
                text += u"    \""_qs + word() + QString::number(i) + u"\": " + QString::number(below(50) + 1) + u'\n';
        }
        return text;
    }
    QString treeView()
    {
        QString text = u"treeView-beta\n  root/\n"_qs;
        int depth = 1;
        for (int i = below(10) + 1; i > 0; --i) {
            depth = std::clamp(depth + below(3) - 1, 1, 4);
            text += QString(2 + 2 * depth, u' ') + word() + QString::number(i) + (below(3) ? u".txt"_qs : u"/"_qs) + u'\n';
        }
        return text;
    }
    QString venn()
    {
        const int sets = below(3) + 1;
        QString text = u"venn-beta\n"_qs;
        for (int i = 0; i < sets; ++i)
            text += u"  set S"_qs + QString::number(i) + u"[\"" + word() + u"\"]: " + QString::number(below(20) + 1) + u'\n';
        for (int i = 0; i + 1 < sets; ++i)
            if (below(2))
                text += u"  union S"_qs + QString::number(i) + u", S" + QString::number(i + 1) + u" [" + word() + u"]\n";
        return text;
    }
    QString cynefin()
    {
        static const char *domains[] = {"clear", "complicated", "complex", "chaotic", "confusion"};
        QString text = u"cynefin-beta\n  title Plan\n"_qs;
        for (int i = below(6) + 1; i > 0; --i) {
            text += u"  "_qs + QString::fromLatin1(domains[below(5)]) + u'\n';
            for (int k = below(3); k > 0; --k)
                text += u"  \""_qs + word() + QString::number(k) + u"\"\n";
        }
        for (int i = below(3); i > 0; --i)
            text += u"  "_qs + QString::fromLatin1(domains[below(4)]) + u" --> " + QString::fromLatin1(domains[below(4)])
                + u": " + word() + u'\n';
        return text;
    }
    QString wardley()
    {
        QString text = u"wardley-beta\n  title Map\n  anchor User [0.95, 0.6]\n"_qs;
        const int count = below(6) + 1;
        for (int i = 0; i < count; ++i)
            text += u"  component C"_qs + QString::number(i) + u" [0." + QString::number(below(8) + 1) + u", 0."
                + QString::number(below(8) + 1) + u"]\n";
        for (int i = below(5); i > 0; --i)
            text += u"  "_qs + (below(2) ? u"User"_qs : u"C"_qs + QString::number(below(count))) + u" -> C"
                + QString::number(below(count)) + u'\n';
        if (below(2))
            text += u"  evolve C0 0.9\n"_qs;
        if (below(2))
            text += u"  note \""_qs + word() + u"\" [0.2, 0.3]\n";
        return text;
    }
    QString ishikawa()
    {
        QString text = u"ishikawa-beta\n"_qs + word() + u'\n';
        for (int r = below(5) + 1; r > 0; --r) {
            text += u"  Cause "_qs + QString::number(r) + u'\n';
            for (int i = below(4); i > 0; --i)
                text += u"    "_qs + word() + u'\n';
        }
        return text;
    }
    QString eventModeling()
    {
        static const char *kinds[] = {"ui", "cmd", "evt", "rmo", "pcr"};
        QString text = u"eventmodeling\n"_qs;
        for (int i = below(8) + 1; i > 0; --i)
            text += u"tf "_qs + QString::number(below(5) + 1) + u' ' + QString::fromLatin1(kinds[below(5)]) + u' '
                + word() + u'\n';
        return text;
    }
    QString swimlane()
    {
        QString text = below(2) ? u"swimlane-beta LR\n"_qs : u"swimlane-beta TD\n"_qs;
        for (int lane = 0, lanes = below(3) + 1; lane < lanes; ++lane) {
            text += u"subgraph L"_qs + QString::number(lane) + u" [\"" + word() + u"\"]\n";
            for (int i = below(3) + 1; i > 0; --i) {
                const QString from = id(), to = id();
                if (from != to)
                    text += from + (below(3) ? u" --> "_qs : u" -->|"_qs + word() + u"| ") + to + u'\n';
                else
                    text += from + u'[' + word() + u"]\n";
            }
            text += u"end\n"_qs;
        }
        return text;
    }
    QString requirement()
    {
        QString text = u"requirementDiagram\n"_qs;
        const int requirements = below(3) + 1, elements = below(3) + 1;
        for (int i = 0; i < requirements; ++i)
            text += u"requirement r"_qs + QString::number(i) + u" {\n  id: " + QString::number(i)
                + u"\n  text: \"" + word() + u"\"\n  risk: high\n}\n";
        for (int i = 0; i < elements; ++i)
            text += u"element e"_qs + QString::number(i) + u" {\n  type: " + word() + u"\n}\n";
        for (int i = below(4); i > 0; --i)
            text += u"e"_qs + QString::number(below(elements)) + (below(2) ? u" - satisfies -> r"_qs : u" - verifies -> r"_qs)
                + QString::number(below(requirements)) + u'\n';
        return text;
    }
    QString zenUML()
    {
        QString text = below(2) ? u"zenuml\n  title Calls\n"_qs : u"zenuml\n"_qs;
        for (int i = below(8) + 1; i > 0; --i)
            text += u"  P"_qs + QString::number(below(4)) + u"->P" + QString::number(below(4)) + u": " + word() + u'\n';
        return text;
    }
    QString c4()
    {
        static const char *kinds[] = {"Person", "System", "System_Ext", "Container", "ContainerDb"};
        QString text = u"C4Context\n  title Context\n"_qs;
        const int count = below(5) + 1;
        for (int i = 0; i < count; ++i)
            text += u"  "_qs + QString::fromLatin1(kinds[below(5)]) + u"(e" + QString::number(i) + u", \"" + word()
                + u"\", \"" + word() + u"\")\n";
        for (int i = below(4); i > 0; --i) {
            const QString from = u"e"_qs + QString::number(below(count)), to = u"e"_qs + QString::number(below(count));
            if (from != to)
                text += u"  Rel("_qs + from + u", " + to + u", \"" + word() + u"\")\n";
        }
        return text;
    }
    QString architecture()
    {
        static const char *sides[] = {"L", "R", "T", "B"};
        QString text = u"architecture-beta\n  group cloud(cloud)[Cloud]\n"_qs;
        const int count = below(5) + 1;
        for (int i = 0; i < count; ++i)
            text += u"  service s"_qs + QString::number(i) + u"(server)[" + word() + u']'
                + (below(2) ? u" in cloud"_qs : QString()) + u'\n';
        for (int i = below(4); i > 0; --i) {
            const QString from = u"s"_qs + QString::number(below(count)), to = u"s"_qs + QString::number(below(count));
            if (from != to)
                text += u"  "_qs + from + u':' + QString::fromLatin1(sides[below(4)]) + u" --> "
                    + QString::fromLatin1(sides[below(4)]) + u':' + to + u'\n';
        }
        return text;
    }
    QString block()
    {
        const int count = below(6) + 1;
        QString text = u"block-beta\n  columns "_qs + QString::number(below(3) + 1) + u"\n ";
        for (int i = 0; i < count; ++i)
            text += u" b"_qs + QString::number(i) + u"[\"" + word() + u"\"]";
        text += u'\n';
        for (int i = below(3); i > 0; --i) {
            const QString from = u"b"_qs + QString::number(below(count)), to = u"b"_qs + QString::number(below(count));
            if (from != to)
                text += u"  "_qs + from + u" --> " + to + u'\n';
        }
        return text;
    }

private:
    QRandomGenerator m_random;
};

} // namespace

// All thirty kinds, forty seeded random sources each, at text scale 1 and 2.
TEST(RandomLayoutLint, CorrectLayoutsGiveNoErrors)
{
    using Make = QString (SourceMaker::*)();
    const std::pair<const char *, Make> kinds[] = {
        {"flowchart", &SourceMaker::flowchart},   {"sequence", &SourceMaker::sequence},
        {"class", &SourceMaker::classes},         {"er", &SourceMaker::er},
        {"state", &SourceMaker::state},           {"pie", &SourceMaker::pie},
        {"journey", &SourceMaker::journey},       {"gitGraph", &SourceMaker::gitGraph},
        {"sankey", &SourceMaker::sankey},         {"gantt", &SourceMaker::gantt},
        {"timeline", &SourceMaker::timeline},     {"mindmap", &SourceMaker::mindmap},
        {"quadrant", &SourceMaker::quadrant},     {"packet", &SourceMaker::packet},
        {"xychart", &SourceMaker::xyChart},       {"kanban", &SourceMaker::kanban},
        {"radar", &SourceMaker::radar},           {"treemap", &SourceMaker::treemap},
        {"treeView", &SourceMaker::treeView},     {"venn", &SourceMaker::venn},
        {"cynefin", &SourceMaker::cynefin},       {"wardley", &SourceMaker::wardley},
        {"ishikawa", &SourceMaker::ishikawa},     {"eventModeling", &SourceMaker::eventModeling},
        {"swimlane", &SourceMaker::swimlane},     {"requirement", &SourceMaker::requirement},
        {"zenuml", &SourceMaker::zenUML},         {"c4", &SourceMaker::c4},
        {"architecture", &SourceMaker::architecture}, {"block", &SourceMaker::block}};
    for (const auto &[name, make] : kinds) {
        for (quint32 seed = 1; seed <= 40; ++seed) {
            SourceMaker maker(seed);
            const QString source = (maker.*make)();
            const auto diagram = MermaidParser::parse(source);
            ASSERT_TRUE(diagram) << name << ": " << source.toStdString();
            for (const double scale : {1.0, 2.0}) {
                DiagramSpacing spacing;
                spacing.setTextScale(scale);
                const DiagramScene scene = DiagramScene::build(*diagram, spacing, measure);
                EXPECT_FALSE(scene.nodes.isEmpty() && scene.edges.isEmpty() && scene.labels.isEmpty())
                    << name << " seed " << seed << " drew nothing\n"
                    << source.toStdString();
                QStringList errors;
                for (const auto &v : DiagramLayoutLinter::lint(scene))
                    if (v.severity == LayoutViolation::Severity::error)
                        errors.append(v.kind + u": " + v.detail);
                EXPECT_TRUE(errors.isEmpty()) << name << " seed " << seed << " scale " << scale << "\n"
                                              << source.toStdString() << "\n"
                                              << errors.join(u'\n').toStdString();
            }
        }
    }
}
