#include "ZuvedovIdovev/grammar/architecturegrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

QString sideText(const std::optional<ArchitectureDiagram::Side> &side)
{
    return side ? ArchitectureDiagram::text(*side) : QString();
}

// "G id (icon) "label"", "S id (icon) "label" in group", "J ..." for a junction, and edges as
// "from:S -> S:to" ("--" without an arrow).
std::string describe(const ArchitectureDiagram &diagram)
{
    QStringList parts;
    for (const ArchitectureDiagram::Group &group : diagram.groups)
        parts.append(u"G " + group.id + u" (" + group.icon + u") \"" + group.label + u'"');
    for (const ArchitectureDiagram::Service &service : diagram.services) {
        QString text = (service.isJunction ? u"J "_qs : u"S "_qs) + service.id + u" ("
            + service.icon + u") \"" + service.label + u'"';
        if (service.group)
            text += u" in " + *service.group;
        parts.append(text);
    }
    for (const ArchitectureDiagram::Edge &edge : diagram.edges) {
        QString from = edge.from;
        if (edge.fromSide)
            from += u':' + sideText(edge.fromSide);
        QString to = edge.to;
        if (edge.toSide)
            to = sideText(edge.toSide) + u':' + to;
        parts.append(from + (edge.arrow ? u" -> "_qs : u" -- "_qs) + to);
    }
    return parts.join(u"; ").toStdString();
}

std::string parsed(const char *body)
{
    return ChartDescribe::parsed<ArchitectureDiagram>(
        u"architecture-beta\n" + QString::fromUtf8(body), describe);
}

struct Case
{
    const char *body;
    const char *expected;
};

TEST(ArchitectureGrammar, ReadsDeclarations)
{
    const Case cases[] = {
        {"group cloud(cloud)[Cloud]\nservice api(server)[Public API] in cloud",
         "G cloud (cloud) \"Cloud\"; S api (server) \"Public API\" in cloud"},
        {"service db", "S db () \"db\""},
        {"junction j1", "J j1 () \"\""},
        {"junction j1(icon)[Label] in g", "J j1 () \"\" in g"},
        {"service web(internet)[Web Site] in edge", "S web (internet) \"Web Site\" in edge"},
        {"service web(internet)[\"Web Site\"] in edge", "S web (internet) \"Web Site\" in edge"},
        {"service w[ ' Quoted ' ]", "S w () \"Quoted\""},
        {"service w[]\nservice v[ \"\" ]", "S w () \"w\"; S v () \"v\""},
        {"service w( disk )", "S w (disk) \"w\""},
        {"service w)x(", "S w)x () \"w)x\""},
        {"service x[Sign in now]", "S x () \"Sign in now\" in now]"},
        {"service a in  grp(x) more", "S a (x) \"a\" in grp"},
        {"service a in (x)", "S a (x) \"a\""},
        {"group g in parent\nservice s", "G g () \"g\"; S s () \"s\""},
        {"service  api\nservice s", "S s () \"s\""},
        {"Service api\nGroup g\nservice s", "S s () \"s\""},
        {"service a\nservice a", "S a () \"a\"; S a () \"a\""},
        {"title Overview\nservice s", "S s () \"s\""},
        {"service s in ghost", "S s () \"s\" in ghost"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(ArchitectureGrammar, ReadsEdges)
{
    const Case cases[] = {
        {"service s\ndb:R --> L:web", "S s () \"s\"; db:R -> L:web"},
        {"service s\ndb:r -- l:web", "S s () \"s\"; db:R -- L:web"},
        {"service s\na -- b", "S s () \"s\"; a -- b"},
        {"service s\na <-- b", "S s () \"s\"; a -> b"},
        {"service s\na:T -- B:b", "S s () \"s\"; a:T -- B:b"},
        {"service s\na:X -- b", "S s () \"s\"; a -- b"},
        {"service s\na:left -- b", "S s () \"s\"; a -- b"},
        {"service s\n:R -- b", "S s () \"s\"; R -- b"},
        {"service s\na: -- b", "S s () \"s\"; a -- b"},
        {"service s\na::R -- b", "S s () \"s\"; a -- b"},
        {"service s\n:: -- b", "S s () \"s\""},
        {"service s\na -- b -- c", "S s () \"s\""},
        {"service s\na ---- b", "S s () \"s\""},
        {"service s\na --- b", "S s () \"s\"; a -- - b"},
        {"service s\n-- b\na --\n<-->", "S s () \"s\""},
        {"service s\nx > y", "S s () \"s\""},
        {"service s\na -- b >", "S s () \"s\"; a -> b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(ArchitectureGrammar, NeedsAServiceOrJunction)
{
    const Case cases[] = {
        {"group g\na -- b", "none"},
        {"", "none"},
        {"service ", "none"},
        {"junction  j", "none"},
        {"group g\njunction j in g\ng -- j", "G g () \"g\"; J j () \"\" in g; g -- j"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(ArchitectureGrammar, HeaderVariantsLineEndsAndMetadata)
{
    const struct
    {
        const char *source;
        const char *expected;
    } cases[] = {
        {"architecture\nservice a", "S a () \"a\""},
        {"\xEF\xBB\xBF" "architecture-beta\r\n  service a(db)[A]  \r\n%% note\r\n\r\na:B -- T:b\r\n",
         "S a (db) \"A\"; a:B -- T:b"},
        {"---\ntitle: Sys\n---\narchitecture-beta\naccTitle: Acc\nservice a", "S a () \"a\""},
        {"Architecture-beta\nservice a", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<ArchitectureDiagram>(QString::fromUtf8(c.source), describe),
                  c.expected)
            << c.source;
}

TEST(ArchitectureGrammar, EmptyBodyIsReportedAsUnusable)
{
    const QList<ParseDiagnostic> diagnostics =
        MermaidParser::diagnose(u"architecture-beta\ngroup g\na -- b");
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics.first().severity, ParseDiagnostic::Severity::error);
    EXPECT_EQ(diagnostics.first().line, 1);
    EXPECT_EQ(diagnostics.first().message,
              u"recognized 'architecture-beta' but the body produced no usable content — check the type's core syntax");
    EXPECT_TRUE(MermaidParser::diagnose(u"architecture-beta\nservice a").isEmpty());
}

TEST(ArchitectureGrammar, DeclarationParts)
{
    const struct
    {
        const char *text;
        const char *id;
        const char *icon;
        const char *label;
        std::optional<QString> parent;
    } cases[] = {
        {"api(server)[Public API] in cloud", "api", "server", "Public API", u"cloud"_qs},
        {"db", "db", "", "db", std::nullopt},
        {" db", "", "", "", std::nullopt},
        {"a[x)(y]", "a", "", "x)(y", std::nullopt},
        {"a]b[", "a]b", "", "a]b", std::nullopt},
        {"a in ", "a", "", "a", std::nullopt},
    };
    for (const auto &c : cases) {
        const MermaidParser::ArchitectureDeclaration d =
            MermaidParser::parseArchitectureDeclaration(QString::fromUtf8(c.text));
        EXPECT_EQ(d.id, QString::fromUtf8(c.id)) << c.text;
        EXPECT_EQ(d.icon, QString::fromUtf8(c.icon)) << c.text;
        EXPECT_EQ(d.label, QString::fromUtf8(c.label)) << c.text;
        EXPECT_EQ(d.parent, c.parent) << c.text;
    }
}

TEST(ArchitectureModel, SidesAndEquality)
{
    using Side = ArchitectureDiagram::Side;
    const struct
    {
        const char *text;
        std::optional<Side> side;
    } sides[] = {{"L", Side::left}, {"R", Side::right}, {"T", Side::top}, {"B", Side::bottom},
                 {"l", std::nullopt}, {"LEFT", std::nullopt}, {"", std::nullopt}};
    for (const auto &c : sides) {
        EXPECT_EQ(ArchitectureDiagram::sideFromText(QString::fromUtf8(c.text)), c.side) << c.text;
        if (c.side) {
            EXPECT_EQ(ArchitectureDiagram::text(*c.side), QString::fromUtf8(c.text));
        }
    }

    const auto a = MermaidParser::parse(u"architecture-beta\nservice a\na:L -- R:b");
    const auto same = MermaidParser::parse(u"architecture-beta\r\nservice a\r\na:L -- R:b");
    const auto other = MermaidParser::parse(u"architecture-beta\nservice a\na:L -- T:b");
    ASSERT_TRUE(a && same && other);
    EXPECT_EQ(*a, *same);
    EXPECT_EQ(qHash(*a), qHash(*same));
    EXPECT_NE(*a, *other);
    EXPECT_EQ(a->kind(), MermaidDiagram::Kind::architecture);
    EXPECT_EQ(a->titleText(), std::nullopt);
}

TEST(ArchitectureGrammar, LongHostileDeclarations)
{
    QString body = u"architecture-beta\nservice a"_qs;
    for (int i = 0; i < 4000; ++i)
        body += u" in (";
    body += u"\nservice b" + QString(10000, u'[') + u"\n" + QString(10000, u':') + u" -- c\n";
    const auto diagram = MermaidParser::parse(body);
    ASSERT_TRUE(diagram);
    const ArchitectureDiagram *model = diagram->model<ArchitectureDiagram>();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->services.size(), 2);
    EXPECT_EQ(model->services.at(0).group, std::nullopt);
    EXPECT_EQ(model->services.at(1).label, u"b");
    EXPECT_TRUE(model->edges.isEmpty());
}

} // namespace
