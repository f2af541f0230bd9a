#include "ZuvedovIdovev/grammar/c4grammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace c4grammar_test {

using Kind = C4Diagram::ElementKind;

// "title T", then elements as "kind alias "label" [technology] {descr}" with "kind+ext" for an
// external one, then relations as "from -> to "label" [technology]".
std::string describe(const C4Diagram &diagram)
{
    static const char16_t *kinds[] = {u"person", u"system", u"container", u"component"};
    QStringList parts{u"title " + ChartDescribe::optional(diagram.title)};
    for (const C4Diagram::Element &element : diagram.elements) {
        QString text = QString::fromUtf16(kinds[int(element.kind)]);
        if (element.external)
            text += u"+ext";
        text += u' ' + element.alias + u" \"" + element.label + u'"';
        if (element.technology)
            text += u" [" + *element.technology + u']';
        if (element.descr)
            text += u" {" + *element.descr + u'}';
        parts.append(text);
    }
    for (const C4Diagram::Relation &relation : diagram.relations) {
        QString text = relation.from + u" -> " + relation.to + u" \"" + relation.label + u'"';
        if (relation.technology)
            text += u" [" + *relation.technology + u']';
        parts.append(text);
    }
    return parts.join(u"; ").toStdString();
}

std::string parsed(const char *body)
{
    return ChartDescribe::parsed<C4Diagram>(u"C4Context\n" + QString::fromUtf8(body), describe);
}

struct Case
{
    const char *body;
    const char *expected;
};

TEST(C4Grammar, ReadsElements)
{
    const Case cases[] = {
        {"Person(customer, \"Customer\", \"A buyer\")",
         "title -; person customer \"Customer\" {A buyer}"},
        {"Person_Ext(customer, Customer)", "title -; person+ext customer \"Customer\""},
        {"Container(api, \"API\", \"Go\", \"Serves the app\", \"tag\")",
         "title -; container api \"API\" [Go] {Serves the app}"},
        {"System(api, \"API\", \"Go\", \"Serves the app\")", "title -; system api \"API\" {Go}"},
        {"Component(c, \"C\", \"\", \"Does it\")", "title -; component c \"C\" {Does it}"},
        {"ContainerDb(db, \"\", \"SQL\")", "title -; container db \"db\" [SQL]"},
        {"ContainerQueue(q)\nSystemDb_Ext(s, S)\nComponentQueue_Ext(k, K)\nSystem_Ext(e)",
         "title -; container q \"q\"; system+ext s \"S\"; component+ext k \"K\"; system+ext e \"e\""},
        {"Person_Ext_Thing(p)", "title -; person+ext p \"p\""},
        {"Person(p, \"Label, with comma\", Desc)", "title -; person p \"Label, with comma\" {Desc}"},
        {"Person(p, L\"a,b\"R)", "title -; person p \"La,bR\""},
        {"Person(a, A)\nSystem(a, B, C)", "title -; person a \"A\""},
        {"Person(, A)\nPerson(\"\")\nPerson()\nSystem(s)", "title -; system s \"s\""},
        {"  System ( s , Label )", "title -; system s \"Label\""},
        {"System(s, \"a)b\")", "title -; system s \"a)b\""},
        {"Systems(s)\nSystemCtx(t)", "title -; system s \"s\"; system t \"t\""},
        {"system(s)\nUser(u)\nSystem(x)", "title -; system x \"x\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(C4Grammar, ReadsRelations)
{
    const Case cases[] = {
        {"System(a)\nRel(a, b, \"Uses\", \"HTTPS\")", "title -; system a \"a\"; a -> b \"Uses\" [HTTPS]"},
        {"System(a)\nRel_U(a, b, Uses)\nRel_Back(b, a, Calls)\nBiRel(a, b, Syncs)",
         "title -; system a \"a\"; a -> b \"Uses\"; b -> a \"Calls\"; a -> b \"Syncs\""},
        {"System(a)\nRelIndex(1, a, b, uses)", "title -; system a \"a\"; a -> b \"uses\""},
        {"System(a)\nRelIndex(1, a, b)", "title -; system a \"a\""},
        {"System(a)\nRel(a, b)", "title -; system a \"a\""},
        {"System(a)\nRel(a, b, \"\")", "title -; system a \"a\""},
        {"System(a)\nRel(a, b, \"\", \"\")", "title -; system a \"a\"; a -> b \"\""},
        {"System(a)\nRel(a, b, \"x\", \"\", tags)", "title -; system a \"a\"; a -> b \"x\""},
        {"System(a)\nRel(a, b, \"one, two\")", "title -; system a \"a\"; a -> b \"one, two\""},
        {"Rel(a, b, Uses)\nSystem(a)", "title -; system a \"a\"; a -> b \"Uses\""},
        {"System(a)\nRelated(a)", "title -; system a \"a\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(C4Grammar, SkipsStructureAndStyling)
{
    const Case cases[] = {
        {"title System Context\nEnterprise_Boundary(b0, \"Bank\") {\nPerson(p, P)\nSystem_Boundary(b1, X) {\nSystem(s, S)\n}\n}",
         "title \"System Context\"; person p \"P\"; system s \"S\""},
        {"Deployment_Node(dn, Node) {\nContainer(c, C)\n}\nNode(n, N)\nSystemNode(x)",
         "title -; container c \"C\""},
        {"UpdateLayoutConfig($c4ShapeInRow=\"3\")\nUpdateElementStyle(a)\nAddElementTag(t)\nSystem(s)",
         "title -; system s \"s\""},
        {"title First\ntitle Second\nSystem(s)", "title \"Second\"; system s \"s\""},
        {"Title Nope\nSystem(s)\nno macro here\n(x)\nSystem)x(", "title -; system s \"s\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(C4Grammar, NeedsAnElement)
{
    const Case cases[] = {
        {"title Only\nRel(a, b, Uses)", "none"},
        {"", "none"},
        {"System_Boundary(b, B) {\n}", "none"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
    const QList<ParseDiagnostic> diagnostics =
        MermaidParser::diagnose(u"C4Container\nRel(a, b, Uses)");
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics.first().severity, ParseDiagnostic::Severity::error);
    EXPECT_EQ(diagnostics.first().line, 1);
    EXPECT_EQ(diagnostics.first().message,
              u"recognized 'C4Container' but the body produced no usable content — check the type's core syntax");
}

TEST(C4Grammar, HeaderVariantsLineEndsAndTitle)
{
    const struct
    {
        const char *source;
        const char *expected;
    } cases[] = {
        {"C4Container\nSystem(s)", "title -; system s \"s\""},
        {"C4Component\nSystem(s)", "title -; system s \"s\""},
        {"C4Dynamic\nSystem(s)", "title -; system s \"s\""},
        {"C4Deployment\nSystem(s)", "title -; system s \"s\""},
        {"\xEF\xBB\xBF" "C4Context\r\n  title  Big picture \r\n%% x\r\n\r\nPerson(p)\r\n",
         "title \"Big picture\"; person p \"p\""},
        {"---\ntitle: Front\n---\nC4Context\nSystem(s)", "title -; system s \"s\""},
        {"c4Context\nSystem(s)", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<C4Diagram>(QString::fromUtf8(c.source), describe), c.expected)
            << c.source;

    const auto diagram = MermaidParser::parse(u"C4Context\ntitle Shop\nSystem(s)");
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->kind(), MermaidDiagram::Kind::c4);
    EXPECT_EQ(diagram->titleText(), std::optional<QString>(u"Shop"_qs));
}

TEST(C4Grammar, Arguments)
{
    const struct
    {
        const char16_t *text;
        QList<QString> arguments;
    } cases[] = {
        {u"", {}},
        {u"  ", {}},
        {u"a, b ,c", {u"a"_qs, u"b"_qs, u"c"_qs}},
        {u"a, \"\"", {u"a"_qs}},
        {u"a,,b", {u"a"_qs, u""_qs, u"b"_qs}},
        {u",", {u""_qs}},
        {u"\"x, y\", z", {u"x, y"_qs, u"z"_qs}},
        // An unclosed quote keeps the rest of the text as one argument.
        {u"\"x, y", {u"x, y"_qs}},
        {u"\"a\" b \"c\"", {u"a b c"_qs}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MermaidParser::c4Arguments(c.text), c.arguments)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(C4Grammar, ElementKinds)
{
    using MK = MermaidParser::C4MacroKind;
    const struct
    {
        const char16_t *name;
        std::optional<MK> kind;
    } cases[] = {
        {u"Person", MK{Kind::person, false}},
        {u"Person_Ext", MK{Kind::person, true}},
        {u"ContainerDb", MK{Kind::container, false}},
        {u"ContainerQueue_Ext", MK{Kind::container, true}},
        {u"Component", MK{Kind::component, false}},
        {u"SystemDb_Ext", MK{Kind::system, true}},
        {u"System_ExtX", MK{Kind::system, true}},
        {u"_ExtSystem", std::nullopt},
        {u"Boundary", std::nullopt},
        {u"person", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MermaidParser::c4ElementKind(c.name), c.kind)
            << QString::fromUtf16(c.name).toStdString();
}

TEST(C4Model, EqualityAndHash)
{
    const auto a = MermaidParser::parse(u"C4Context\nSystem(s, S, \"d\")\nRel(s, t, u, v)");
    const auto same = MermaidParser::parse(u"C4Container\r\nSystem(s,S,d)\r\nRel(s,t,u,v)");
    const auto other = MermaidParser::parse(u"C4Context\nSystem(s, S, \"d\")\nRel(s, t, u)");
    ASSERT_TRUE(a && same && other);
    EXPECT_EQ(*a, *same);
    EXPECT_EQ(qHash(*a), qHash(*same));
    EXPECT_NE(*a, *other);
}

TEST(C4Grammar, LongArgumentListsAndManyElements)
{
    QString body = u"C4Context\nSystem(s"_qs;
    for (int i = 0; i < 2000; ++i)
        body += u", \"x,y\"";
    body += u")\n";
    for (int i = 0; i < 2000; ++i)
        body += u"Person(p" + QString::number(i % 1000) + u")\n";
    const auto diagram = MermaidParser::parse(body);
    ASSERT_TRUE(diagram);
    const C4Diagram *model = diagram->model<C4Diagram>();
    ASSERT_TRUE(model);
    // Repeated aliases are dropped: the system and the first thousand people.
    ASSERT_EQ(model->elements.size(), 1001);
    EXPECT_EQ(model->elements.first().label, u"x,y");
    EXPECT_EQ(model->elements.first().descr, std::optional<QString>(u"x,y"_qs));
    EXPECT_EQ(model->elements.last().alias, u"p999");
}

} // namespace c4grammar_test
