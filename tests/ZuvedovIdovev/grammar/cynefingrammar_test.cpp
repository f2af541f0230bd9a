#include "ZuvedovIdovev/grammar/cynefingrammar.h"
#include "ZuvedovIdovev/model/cynefindiagram.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace cynefingrammar_test {

// "title; domain[items|...]; from>to:label" in domain order, then transitions in source order.
std::string describe(const CynefinDiagram &diagram)
{
    QStringList parts{u"title " + ChartDescribe::optional(diagram.title)};
    for (auto it = diagram.items.cbegin(); it != diagram.items.cend(); ++it)
        parts.append(CynefinDiagram::rawValue(it.key()) + u'[' + it.value().join(u'|') + u']');
    for (const CynefinDiagram::Transition &move : diagram.transitions)
        parts.append(CynefinDiagram::rawValue(move.from) + u'>' + CynefinDiagram::rawValue(move.to)
                     + u':' + ChartDescribe::optional(move.label));
    return parts.join(u"; ").toStdString();
}

TEST(CynefinGrammar, ReadsDomainsItemsAndTransitions)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"complex", "title -; complex[]"},
        {"title Only a title", "none"},
        {"\"Orphan\"\nclear\n\"Kept\"", "title -; clear[Kept]"},
        {"complex\n\"a  b\"\n\"  lead\"\n\"\"\n\"\nx\"y\"\nplain\nComplex\n\"still complex\"",
         "title -; complex[a  b|  lead||still complex]"},
        {"chaotic\n\"one\"\nclear\n\"two\"\nchaotic\n\"three\"",
         "title -; clear[two]; chaotic[one|three]"},
        {"confusion\ncomplicated", "title -; complicated[]; confusion[]"},
        {"chaotic --> complex: \"Stabilise\"", "title -; chaotic>complex:\"Stabilise\""},
        {"chaotic --> complex:", "title -; chaotic>complex:\"\""},
        {"chaotic --> complex: \"\"", "title -; chaotic>complex:\"\""},
        {"chaotic-->complex", "title -; chaotic>complex:-"},
        {"chaotic --> complex: a: b", "title -; chaotic>complex:\"a: b\""},
        {"chaotic --> nowhere\nChaotic --> complex\nchaotic --> clear --> complex\n"
         "--> clear\nclear -->",
         "none"},
        // Transitions leave the current domain as it was; a broken one is not an item either.
        {"clear\nclear --> chaotic: drift\n\"a --> b\"\n\"after\"",
         "title -; clear[after]; clear>chaotic:\"drift\""},
        // The dispatch trims "title " to "title", which is no title line.
        {"title  First \ntitle \nclear", "title \"First\"; clear[]"},
        {"title Plan\nclear\n\"x\"", "title \"Plan\"; clear[x]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<CynefinDiagram>(u"cynefin-beta\n" + QString::fromUtf8(c.body),
                                                        describe),
                  c.expected)
            << c.body;
}

TEST(CynefinGrammar, EmptyTitleIsPresent)
{
    const std::optional<CynefinDiagram> diagram = MermaidParser::parseCynefin({u"title First"_qs, u"title "_qs, u"clear"_qs});
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->title, std::optional<QString>(u""_qs));
}

TEST(CynefinGrammar, DiagnosesABodyWithoutDomains)
{
    const QList<ParseDiagnostic> found = MermaidParser::diagnose(u"%% map\ncynefin-beta\ntitle T\n\"x\"");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().line, std::optional<qint64>(2));
    EXPECT_EQ(found.first().message, u"recognized 'cynefin-beta' but the body produced no usable "
                                     u"content — check the type's core syntax");
    EXPECT_TRUE(MermaidParser::diagnose(u"cynefin\nclear").isEmpty());
}

TEST(CynefinGrammar, TitleReachesTheDiagram)
{
    const auto diagram = MermaidParser::parse(u"\uFEFFcynefin\r\ntitle Map\r\nclear\r\n\"a\"\r\n");
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->titleText(), std::optional<QString>(u"Map"_qs));
    const CynefinDiagram *model = diagram->model<CynefinDiagram>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->items.value(CynefinDiagram::Domain::clear), QList<QString>{u"a"_qs});
}

TEST(CynefinDiagramModel, DomainsTextsAndEquality)
{
    using Domain = CynefinDiagram::Domain;
    const struct
    {
        Domain domain;
        const char16_t *text;
        const char16_t *heuristic;
    } domains[] = {
        {Domain::complex, u"complex", u"probe \u00B7 sense \u00B7 respond"},
        {Domain::complicated, u"complicated", u"sense \u00B7 analyze \u00B7 respond"},
        {Domain::clear, u"clear", u"sense \u00B7 categorize \u00B7 respond"},
        {Domain::chaotic, u"chaotic", u"act \u00B7 sense \u00B7 respond"},
        {Domain::confusion, u"confusion", u"break it down"},
    };
    ASSERT_EQ(CynefinDiagram::allDomains().size(), std::size(domains));
    for (size_t i = 0; i < std::size(domains); ++i) {
        EXPECT_EQ(CynefinDiagram::allDomains().at(i), domains[i].domain);
        EXPECT_EQ(CynefinDiagram::rawValue(domains[i].domain), QStringView(domains[i].text));
        EXPECT_EQ(CynefinDiagram::heuristic(domains[i].domain), QStringView(domains[i].heuristic));
        EXPECT_EQ(CynefinDiagram::domainFromText(domains[i].text), domains[i].domain);
    }
    EXPECT_EQ(CynefinDiagram::domainFromText(u"Clear"), std::nullopt);
    EXPECT_EQ(CynefinDiagram::domainFromText(u"clear "), std::nullopt);

    CynefinDiagram diagram{u"T"_qs, {{Domain::clear, {u"a"_qs}}, {Domain::complex, {}}},
                           {{Domain::chaotic, Domain::clear, std::nullopt}}};
    CynefinDiagram copy = diagram;
    EXPECT_EQ(copy, diagram);
    EXPECT_EQ(qHash(copy), qHash(diagram));
    const auto changed = [&](auto change) {
        CynefinDiagram other = diagram;
        change(other);
        return other != diagram;
    };
    EXPECT_TRUE(changed([](CynefinDiagram &d) { d.items.remove(Domain::complex); }));
    EXPECT_TRUE(changed([](CynefinDiagram &d) { d.items[Domain::clear].append(u"b"_qs); }));
    EXPECT_TRUE(changed([](CynefinDiagram &d) { d.transitions.first().label = u""_qs; }));
    EXPECT_TRUE(changed([](CynefinDiagram &d) { d.title.reset(); }));
}

} // namespace cynefingrammar_test
