#include "ZuvedovIdovev/grammar/wardleygrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ZuvedovIdovev;

namespace wardleygrammar_test {

using ChartDescribe::number;

std::string describe(const WardleyMap &map)
{
    QStringList parts{u"title " + ChartDescribe::optional(map.title)};
    for (const WardleyMap::Component &c : map.components) {
        QString text = u"C " + c.name + u' ' + number(c.visibility) + u' ' + number(c.evolution);
        if (c.isAnchor)
            text += u" anchor";
        if (c.inertia)
            text += u" inertia";
        if (c.decorator)
            text += u' ' + WardleyMap::decoratorText(*c.decorator);
        parts.append(text);
    }
    for (const WardleyMap::Link &link : map.links)
        parts.append(u"L " + link.from + (link.isFlow ? u" +> " : u" -> ") + link.to);
    for (const WardleyMap::Evolve &evolve : map.evolves)
        parts.append(u"E " + evolve.name + u' ' + number(evolve.target));
    for (const WardleyMap::Note &note : map.notes)
        parts.append(u"N \"" + note.text + u"\" " + number(note.visibility) + u' '
                     + number(note.evolution));
    return parts.join(u"; ").toStdString();
}

TEST(WardleyGrammar, ReadsComponentsAndTheirMarks)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"component Kettle [0.45, 0.57]", "title -; C Kettle 0.45 0.57"},
        {"component Kettle [1.4, -0.2]", "title -; C Kettle 1 0"},
        {"anchor Business [0.95, 0.63]", "title -; C Business 0.95 0.63 anchor"},
        {"component A\ncomponent B [0.1, 0.2, 0.3]\ncomponent C [0.1, high]\ncomponent D [0.3, 0.4]",
         "title -; C D 0.3 0.4"},
        {"component Power (inertia) [0.1, 0.7] (buy)", "title -; C Power 0.1 0.7 inertia buy"},
        {"component X (build) (market) [0.2, 0.2]", "title -; C X 0.2 0.2 market"},
        {"component X (outsource)(outsource) [0.2, 0.2]", "title -; C X 0.2 0.2 outsource"},
        {"component X (Buy) [0.2, 0.2]", "title -; C X (Buy) 0.2 0.2"},
        {"component A[1] B [0.2, 0.3]", "title -; C A[1] B 0.2 0.3"},
        {"component X [0.1,,0.2]\ncomponent Y [ 0x1p-1 , 1e-1 ]", "title -; C X 0.1 0.2; C Y 0.5 0.1"},
        {"component X ]0.1, 0.2[\ncomponent Y [0.1, 0.2\ncomponent [0.1, 0.2]\ncomponent Z [0.5, 0.5]",
         "title -; C Z 0.5 0.5"},
        {"component Dup [0.1, 0.1]\ncomponent Dup [0.9, 0.9]", "title -; C Dup 0.1 0.1; C Dup 0.9 0.9"},
        {"componentX [0.1, 0.2]\nAnchor Y [0.1, 0.2]", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<WardleyMap>(u"wardley-beta\n" + QString::fromUtf8(c.body), describe),
                  c.expected)
            << c.body;
}

TEST(WardleyGrammar, ReadsTitlesLinksEvolvesAndNotes)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"title Tea shop\ncomponent Tea [0.5, 0.5]\ntitle  Tea shop map ", "title \"Tea shop map\"; C Tea 0.5 0.5"},
        {"component A [0.5, 0.5]\nA +> B\nA --> B\nA -> B\nA - B\n-> B\nA ->\nA +> B -> C",
         "title -; C A 0.5 0.5; L A +> B; L A -> B; L A -> B; L A +> B -> C"},
        {"component A [0.5, 0.5]\nevolve Kettle 0.8\nevolve Power Station 2\nevolve Kettle\nevolve Kettle x\nevolve  0.4",
         "title -; C A 0.5 0.5; E Kettle 0.8; E Power Station 1"},
        {"component A [0.5, 0.5]\nnote \"Standard power\" [0.3, 0.4]\nnote plain [2, -1]\nnote \"\" [0.1, 0.1]\nnote missing",
         "title -; C A 0.5 0.5; N \"Standard power\" 0.3 0.4; N \"plain\" 1 0"},
        // Links, notes and evolves alone make no map.
        {"A -> B\nnote n [0.1, 0.1]\nevolve A 0.5\ntitle T", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<WardleyMap>(u"wardley-beta\n" + QString::fromUtf8(c.body), describe),
                  c.expected)
            << c.body;
}

TEST(WardleyGrammar, PlacementReadsTheLastBracketPair)
{
    const struct
    {
        const char16_t *text;
        const char *expected;
    } cases[] = {
        {u" Name [0.25, 0.75]", "Name 0.25 0.75"},
        {u"[0.25, 0.75]", " 0.25 0.75"},
        {u"A [9, 9] [0.1, 0.2]", "A [9, 9] 0.1 0.2"},
        {u"A [0.1, 0.2] tail", "A 0.1 0.2"},
        {u"A [5e13, -5e13]", "A 1 0"},
        {u"A [inf, 0.1]", "none"},
        {u"A [0.1 0.2]", "none"},
        {u"A [0.1, , 0.2]", "none"},
        {u"A ] [", "none"},
        {u"A 0.1, 0.2", "none"},
    };
    for (const auto &c : cases) {
        const auto placement = MermaidParser::parseWardleyPlacement(QString::fromUtf16(c.text));
        const QString got = placement ? placement->name + u' ' + number(placement->first) + u' '
                + number(placement->second)
                                      : QStringLiteral("none");
        EXPECT_EQ(got.toStdString(), c.expected) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(WardleyGrammar, DecoratorTextsAreExact)
{
    for (auto decorator : {WardleyMap::Decorator::build, WardleyMap::Decorator::buy,
                           WardleyMap::Decorator::outsource, WardleyMap::Decorator::market})
        EXPECT_EQ(WardleyMap::decoratorFromText(WardleyMap::decoratorText(decorator)), decorator);
    EXPECT_EQ(WardleyMap::decoratorText(WardleyMap::Decorator::outsource), u"outsource"_qs);
    EXPECT_FALSE(WardleyMap::decoratorFromText(u"Buy"));
    EXPECT_FALSE(WardleyMap::decoratorFromText(u"buy "));
}

TEST(WardleyGrammar, DiagnosesAMapWithoutComponents)
{
    const QList<ParseDiagnostic> diagnostics =
        MermaidParser::diagnose(u"\n\nwardley-beta\nA -> B\ncomponent broken");
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics.first(),
              (ParseDiagnostic{ParseDiagnostic::Severity::error, 3,
                               u"recognized 'wardley-beta' but the body produced no usable "
                               u"content — check the type's core syntax"_qs}));
    EXPECT_TRUE(MermaidParser::diagnose(u"wardley-beta\ncomponent A [0.1, 0.2]").isEmpty());
    const auto diagram = MermaidParser::parse(u"wardley-beta\ntitle Map\ncomponent A [0.1, 0.2]");
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->kind(), MermaidDiagram::Kind::wardley);
    EXPECT_EQ(diagram->titleText(), std::optional<QString>(u"Map"_qs));
}

TEST(WardleyGrammar, MapsCompareAndHashByEveryField)
{
    const WardleyMap base{u"T"_qs,
                          {{u"A"_qs, 0.0, 0.25, false, false, std::nullopt}},
                          {{u"A"_qs, u"B"_qs, false}},
                          {{u"A"_qs, 0.75}},
                          {{u"n"_qs, 0.5, 0.5}}};
    const std::function<void(WardleyMap &)> changes[] = {
        [](WardleyMap &m) { m.title.reset(); },
        [](WardleyMap &m) { m.components[0].evolution = 0.3; },
        [](WardleyMap &m) { m.components[0].isAnchor = true; },
        [](WardleyMap &m) { m.components[0].inertia = true; },
        [](WardleyMap &m) { m.components[0].decorator = WardleyMap::Decorator::build; },
        [](WardleyMap &m) { m.links[0].isFlow = true; },
        [](WardleyMap &m) { m.evolves[0].target = 1; },
        [](WardleyMap &m) { m.notes[0].text = u"m"_qs; },
    };
    // Minus zero is zero, for equality and for the hash alike.
    WardleyMap copy = base;
    copy.components[0].visibility = -0.0;
    EXPECT_TRUE(copy == base);
    EXPECT_EQ(qHash(copy), qHash(base));
    for (qsizetype i = 0; i < qsizetype(std::size(changes)); ++i) {
        WardleyMap changed = base;
        changes[i](changed);
        EXPECT_FALSE(changed == base) << i;
        EXPECT_NE(qHash(changed), qHash(base)) << i;
    }
}

} // namespace wardleygrammar_test
