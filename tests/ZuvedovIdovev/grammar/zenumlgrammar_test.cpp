#include "ZuvedovIdovev/grammar/zenumlgrammar.h"
#include "tests/ZuvedovIdovev/diagramdescribe.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ZuvedovIdovev;

namespace zenumlgrammar_test {

// "title -; P A actor, B plain; A->B "text"; B->B "save()" self".
std::string describe(const ZenUML &diagram)
{
    QStringList participants;
    for (const ZenUML::Participant &p : diagram.participants) {
        EXPECT_EQ(p.id, p.name);
        participants.append(p.name + u' ' + ZenUML::participantKindText(p.kind));
    }
    QStringList parts{u"title " + ChartDescribe::optional(diagram.title),
                      u"P " + participants.join(u", ")};
    for (const ZenUML::Message &m : diagram.messages)
        parts.append(m.from + u"->" + m.to + u" \"" + m.text + u'"'
                     + (m.isSelf ? QStringLiteral(" self") : QString()));
    return parts.join(u"; ").toStdString();
}

std::string parsed(const char *body)
{
    return ChartDescribe::parsed<ZenUML>(u"zenuml\n" + QString::fromUtf8(body), describe);
}

TEST(ZenUMLGrammar, ReadsMessages)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"A->B: hello", "title -; P A plain, B plain; A->B \"hello\""},
        {"A->>B: hello", "title -; P A plain, B plain; A->B \"hello\""},
        {"A-->B: hello", "title -; P A plain, B plain; A->B \"hello\""},
        {"A -> B : hi there", "title -; P A plain, B plain; A->B \"hi there\""},
        // Blanks around the arrow never reach a name.
        {"A\t->\tB: x", "title -; P A plain, B plain; A->B \"x\""},
        {"A->B.login()", "title -; P A plain, B plain; A->B \"login()\""},
        {"A->B", "title -; P A plain, B plain; A->B \"\""},
        {"A->B: a.b\nA->B.c: d", "title -; P A plain, B plain, B.c plain; A->B \"a.b\"; A->B.c \"d\""},
        {"A->A", "title -; P A plain; A->A \"\" self"},
        {"B.save()", "title -; P B plain; B->B \"save()\" self"},
        {" B . save ( ) ", "title -; P B plain; B->B \"save ( )\" self"},
        {"result = A->B.get()", "title -; P A plain, B plain; A->B \"get()\""},
        {"A->B: x = 1\nA->C", "title -; P A plain, C plain; A->C \"\""},
        {"A->: lost\n->B: lost\n -> \n.x()\nC.", "title -; P C plain; C->C \"\" self"},
        {"A->B\nC->A\nB->D", "title -; P A plain, B plain, C plain, D plain; A->B \"\"; C->A \"\"; B->D \"\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(ZenUMLGrammar, ReadsAnnotationsTitlesAndBlocks)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"@Actor Alice\nAlice->Bob: hi", "title -; P Alice actor, Bob plain; Alice->Bob \"hi\""},
        {"@DATABASE   Store Room\nA->Store Room.save()",
         "title -; P Store Room database, A plain; A->Store Room \"save()\""},
        {"@Robot R\n@ boundary Q\nR.x()\nQ.y()", "title -; P R plain, Q boundary; R->R \"x()\" self; Q->Q \"y()\" self"},
        {"@Actor\n@Actor\tTabbed\nA->B", "title -; P A plain, B plain; A->B \"\""},
        {"@Actor Alice\n@Control Alice\nAlice.x()", "title -; P Alice control; Alice->Alice \"x()\" self"},
        {"@Entity Z\nA->B", "title -; P Z entity, A plain, B plain; A->B \"\""},
        {"title First\nA->B\ntitle  Second", "title \"Second\"; P A plain, B plain; A->B \"\""},
        {"// A->B: comment\n{\n}\nif(ready) {\nwhile(true){\nA->B.run() {\n}",
         "title -; P A plain, B plain; A->B \"run() {\""},
        {"if(x.y) {", "title -; P if(x plain; if(x->if(x \"y) {\" self"},
        {"// c\n{\n}\ntitle T\n@Actor A", "none"},
        {"par {\n}", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(c.body), c.expected) << c.body;
}

TEST(ZenUMLGrammar, ParticipantOrderSkipsEmptyAndRepeatedNames)
{
    MermaidParser::ZenUMLParticipantOrder order;
    for (const char16_t *name : {u" A ", u"B", u"", u"\t", u"A", u"C"})
        MermaidParser::noteZenUMLParticipant(name, order);
    EXPECT_EQ(order.names, (QList<QString>{u"A"_qs, u"B"_qs, u"C"_qs}));
}

TEST(ZenUMLGrammar, KindTextsAreExact)
{
    const ZenUML::ParticipantKind kinds[] = {
        ZenUML::ParticipantKind::actor,  ZenUML::ParticipantKind::boundary,
        ZenUML::ParticipantKind::control, ZenUML::ParticipantKind::entity,
        ZenUML::ParticipantKind::database, ZenUML::ParticipantKind::plain};
    for (auto kind : kinds)
        EXPECT_EQ(ZenUML::participantKindFromText(ZenUML::participantKindText(kind)), kind);
    EXPECT_EQ(ZenUML::participantKindText(ZenUML::ParticipantKind::database), u"database"_qs);
    EXPECT_FALSE(ZenUML::participantKindFromText(u"Actor"));
}

TEST(ZenUMLGrammar, DiagnosesABodyWithoutMessages)
{
    const QList<ParseDiagnostic> diagnostics =
        MermaidParser::diagnose(u"zenuml\ntitle Only\n@Actor A");
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics.first(),
              (ParseDiagnostic{ParseDiagnostic::Severity::error, 1,
                               u"recognized 'zenuml' but the body produced no usable "
                               u"content — check the type's core syntax"_qs}));
    const auto diagram = MermaidParser::parse(u"\uFEFFzenuml\r\ntitle Login\r\nA->B: go\r\n");
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->kind(), MermaidDiagram::Kind::zenuml);
    EXPECT_EQ(diagram->titleText(), std::optional<QString>(u"Login"_qs));
    EXPECT_EQ(describe(*diagram->model<ZenUML>()), "title \"Login\"; P A plain, B plain; A->B \"go\"");
    EXPECT_TRUE(MermaidParser::diagnose(u"zenuml\nA->B").isEmpty());
}

TEST(ZenUMLGrammar, ManyParticipantsParseInLinearTime)
{
    // Every line names two new participants: the membership test must not scan the list.
    QString text = u"zenuml\n"_qs;
    qsizetype lines = 0;
    while (text.size() < MermaidParser::maxTextSize - 30) {
        const QString n = QString::number(lines++);
        text += u"p" + n + u"->q" + n + u'\n';
    }
    const auto diagram = MermaidParser::parse(text);
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->model<ZenUML>()->participants.size(), 2 * lines);
    EXPECT_EQ(diagram->model<ZenUML>()->messages.size(), lines);
}

TEST(ZenUMLGrammar, DiagramsCompareAndHashByEveryField)
{
    const ZenUML base{u"T"_qs,
                      {{u"A"_qs, u"A"_qs, ZenUML::ParticipantKind::plain}},
                      {{u"A"_qs, u"A"_qs, u"go"_qs, true}}};
    const std::function<void(ZenUML &)> changes[] = {
        [](ZenUML &d) { d.title = QString(); },
        [](ZenUML &d) { d.participants[0].kind = ZenUML::ParticipantKind::actor; },
        [](ZenUML &d) { d.participants[0].name = u"B"_qs; },
        [](ZenUML &d) { d.messages[0].text.clear(); },
        [](ZenUML &d) { d.messages[0].isSelf = false; },
        [](ZenUML &d) { d.messages.append(d.messages[0]); },
    };
    const ZenUML copy = base;
    EXPECT_TRUE(copy == base);
    EXPECT_EQ(qHash(copy), qHash(base));
    for (qsizetype i = 0; i < qsizetype(std::size(changes)); ++i) {
        ZenUML changed = base;
        changes[i](changed);
        EXPECT_FALSE(changed == base) << i;
        EXPECT_NE(qHash(changed), qHash(base)) << i;
    }
}

} // namespace zenumlgrammar_test
