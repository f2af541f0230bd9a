#include "ZuvedovIdovev/grammar/requirementgrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ZuvedovIdovev;

namespace requirementgrammar_test {

using Kind = RequirementDiagram::Kind;
using RelationKind = RequirementDiagram::RelationKind;

QString attribute(const char *name, const std::optional<QString> &value)
{
    return value ? u' ' + QString::fromLatin1(name) + u'=' + *value : QString();
}

// "R name kind id=… text=… risk=… verify=…; E name type=… docRef=…; a -kind-> b"
std::string describe(const RequirementDiagram &diagram)
{
    QStringList parts;
    for (const auto &r : diagram.requirements)
        parts.append(u"R " + r.name + u' ' + RequirementDiagram::kindText(r.kind)
                     + attribute("id", r.id) + attribute("text", r.text)
                     + attribute("risk", r.risk) + attribute("verify", r.verifyMethod));
    for (const auto &e : diagram.elements)
        parts.append(u"E " + e.name + attribute("type", e.type) + attribute("docRef", e.docRef));
    for (const auto &relation : diagram.relations)
        parts.append(relation.source + u" -" + RequirementDiagram::relationKindText(relation.kind)
                     + u"-> " + relation.dest);
    return parts.join(u"; ").toStdString();
}

TEST(RequirementGrammar, ReadsRequirementsElementsAndRelations)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"requirement test_req {\nid: 1\ntext: \"the test text.\"\nrisk: high\nverifymethod: test\n}",
         "R test_req requirement id=1 text=the test text risk=high verify=test"},
        {"element test_entity {\ntype: simulation\ndocRef: reqs/test_entity\n}",
         "E test_entity type=simulation docRef=reqs/test_entity"},
        // Every block keyword, exactly as written; other letter cases are no kind.
        {"requirement a {\n}\nfunctionalRequirement b {\n}\nperformanceRequirement c {\n}\n"
         "interfaceRequirement d {\n}\nphysicalRequirement e {\n}\ndesignConstraint f {\n}",
         "R a requirement; R b functionalRequirement; R c performanceRequirement; "
         "R d interfaceRequirement; R e physicalRequirement; R f designConstraint"},
        {"functionalrequirement x {\nid: 1\n}\nElement y {\n}\nelement z {\n}", "E z"},
        // Keys in any letter case; only the first line of a key counts, even when empty.
        {"requirement r {\nID: 7\nVerifyMethod: Inspection\nrisk:\nrisk: low\nText: a: b\n}",
         "R r requirement id=7 text=a: b verify=Inspection"},
        {"requirement r {\ntext: 'It works'.\nrisk : \"Medium\"\nid:   \n}",
         "R r requirement text=It works risk=Medium"},
        // One-line blocks, and text before or after the closing brace.
        {"performanceRequirement fast { risk: Low }", "R fast performanceRequirement risk=Low"},
        {"element e {type: t}", "E e type=t"},
        {"element e {\ntype: t\ndocref: d } trailing\n}", "E e type=t docRef=d"},
        {"element e { }", "E e"},
        // An unterminated block is closed at the end.
        {"element e {\ntype: t", "E e type=t"},
        // Fewer than two words: no block opens and its lines are read at the top level.
        {"requirement {\nid: 1\na - satisfies -> b\n}\nelement e {\n}", "E e; a -satisfies-> b"},
        // Further words are ignored and quotation marks stay.
        {"element \"my e\" extra {\n}", "E \"my"},
        {"element e {\n}\ntest_entity - satisfies -> test_req\ntest_req <- copies - test_entity2\n"
         "x - TRACES -> y\nx-derives->y\ny<-Refines-x\nx - contains -> y <- z",
         "E e; test_entity -satisfies-> test_req; test_entity2 -copies-> test_req; x -traces-> y; "
         "x -derives-> y; x -refines-> y; x -contains-> y <- z"},
        {"element e {\n}\nx - verifies -> y\nx - likes -> y\n - satisfies -> y\nx - satisfies -> \n"
         "x satisfies -> y\ny <- satisfies x\n <- copies - z\ny <- copies - \nplain words",
         "E e; x -verifies-> y"},
        // A "-" in a name cuts the source of a forward relation short.
        {"element e {\n}\nmy-req - satisfies -> b", "E e"},
        {"a - satisfies -> b\nb <- copies - c", "none"},
        {"%% only\nfunctionalrequirement x {\n}", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<RequirementDiagram>(
                      u"requirementDiagram\n" + QString::fromUtf8(c.body), describe),
                  c.expected)
            << c.body;
}

TEST(RequirementGrammar, SkipsBlankAndCommentLinesItself)
{
    const std::optional<RequirementDiagram> diagram = MermaidParser::parseRequirement(
        {u"  element e {"_qs, u""_qs, u"\t%% type: wrong"_qs, u"  type: right  "_qs, u" } "_qs,
         u"   "_qs, u" e - traces -> f "_qs});
    ASSERT_TRUE(diagram);
    EXPECT_EQ(describe(*diagram), "E e type=right; e -traces-> f");
}

TEST(RequirementGrammar, KindsReadOnlyFromTheirExactText)
{
    const Kind kinds[] = {Kind::requirement, Kind::functional,  Kind::performance,
                          Kind::interface,   Kind::physical,    Kind::designConstraint};
    for (const Kind kind : kinds) {
        const QString text = RequirementDiagram::kindText(kind);
        EXPECT_EQ(RequirementDiagram::kindFromText(text), kind) << text.toStdString();
        EXPECT_EQ(RequirementDiagram::kindFromText(text.toLower()),
                  text == text.toLower() ? std::optional<Kind>(kind) : std::nullopt);
    }
    EXPECT_EQ(RequirementDiagram::kindText(Kind::interface), u"interfaceRequirement");
    EXPECT_EQ(RequirementDiagram::kindFromText(u"element"), std::nullopt);

    const RelationKind relations[] = {RelationKind::satisfies, RelationKind::traces,
                                      RelationKind::derives,   RelationKind::refines,
                                      RelationKind::contains,  RelationKind::copies,
                                      RelationKind::verifies};
    QStringList texts;
    for (const RelationKind kind : relations) {
        texts.append(RequirementDiagram::relationKindText(kind));
        EXPECT_EQ(RequirementDiagram::relationKindFromText(texts.last()), kind);
        EXPECT_EQ(RequirementDiagram::relationKindFromText(texts.last().toUpper()), std::nullopt);
    }
    EXPECT_EQ(texts.join(u','), u"satisfies,traces,derives,refines,contains,copies,verifies");
}

TEST(RequirementGrammar, BlockHeaderNeedsTwoWords)
{
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"requirement r", "requirement|r"},
        {" \t element\t\tname  more words ", "element|name"},
        {"requirement", "none"},
        {"   ", "none"},
    };
    for (const auto &c : cases) {
        const auto block = MermaidParser::requirementBlockHeader(QString::fromUtf8(c.text));
        const QString text = block ? block->keyword + u'|' + block->name : u"none"_qs;
        EXPECT_EQ(text.toStdString(), c.expected) << c.text;
        if (block) {
            EXPECT_TRUE(block->lines.isEmpty());
        }
    }
}

TEST(RequirementGrammar, HashFollowsEveryField)
{
    RequirementDiagram base;
    base.requirements.append({u"r"_qs, Kind::requirement, u"1"_qs, u"t"_qs, u"high"_qs, u"test"_qs});
    base.elements.append({u"e"_qs, u"sim"_qs, u"doc"_qs});
    base.relations.append({u"e"_qs, u"r"_qs, RelationKind::satisfies});
    const std::function<void(RequirementDiagram &)> changes[] = {
        [](RequirementDiagram &d) { d.requirements[0].name = u"x"_qs; },
        [](RequirementDiagram &d) { d.requirements[0].kind = Kind::physical; },
        [](RequirementDiagram &d) { d.requirements[0].id.reset(); },
        [](RequirementDiagram &d) { d.requirements[0].text = u"u"_qs; },
        [](RequirementDiagram &d) { d.requirements[0].risk.reset(); },
        [](RequirementDiagram &d) { d.requirements[0].verifyMethod = u"demo"_qs; },
        [](RequirementDiagram &d) { d.elements[0].name = u"x"_qs; },
        [](RequirementDiagram &d) { d.elements[0].type.reset(); },
        [](RequirementDiagram &d) { d.elements[0].docRef = u"other"_qs; },
        [](RequirementDiagram &d) { d.relations[0].source = u"x"_qs; },
        [](RequirementDiagram &d) { d.relations[0].dest = u"x"_qs; },
        [](RequirementDiagram &d) { d.relations[0].kind = RelationKind::verifies; },
        [](RequirementDiagram &d) { d.relations.clear(); },
    };
    EXPECT_EQ(qHash(base), qHash(RequirementDiagram(base)));
    for (qsizetype i = 0; i < qsizetype(std::size(changes)); ++i) {
        RequirementDiagram changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << i;
        EXPECT_NE(qHash(changed), qHash(base)) << i;
    }
}

TEST(RequirementGrammar, RelationsAloneAreExplained)
{
    const QList<ParseDiagnostic> found =
        MermaidParser::diagnose(u"requirementDiagram\na - satisfies -> b");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first(),
              (ParseDiagnostic{ParseDiagnostic::Severity::error, 1,
                               u"recognized 'requirementDiagram' but the body produced no usable content — check the type's core syntax"_qs}));
    EXPECT_TRUE(MermaidParser::diagnose(u"requirementDiagram\nelement e {\n}").isEmpty());
}

TEST(RequirementGrammar, LineEndsAndByteOrderMarkDoNotChangeTheModel)
{
    const QString lf = QStringLiteral(
        "requirementDiagram\nrequirement r {\n  id: 1\n  text: \"Fast.\"\n}\nelement e {\n}\ne - satisfies -> r");
    QString crlf = lf;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const auto plain = MermaidParser::parse(lf);
    ASSERT_TRUE(plain);
    EXPECT_EQ(describe(*plain->model<RequirementDiagram>()),
              "R r requirement id=1 text=Fast; E e; e -satisfies-> r");
    EXPECT_EQ(MermaidParser::parse(crlf), plain);
    EXPECT_EQ(MermaidParser::parse(QString(QChar(0xFEFF)) += crlf), plain);
}

} // namespace requirementgrammar_test
