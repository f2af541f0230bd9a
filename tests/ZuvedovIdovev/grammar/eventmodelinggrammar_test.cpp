#include "ZuvedovIdovev/grammar/eventmodelinggrammar.h"
#include "ZuvedovIdovev/model/eventmodelingdiagram.h"
#include "tests/ZuvedovIdovev/grammar/chartdescribe.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace eventmodelinggrammar_test {

// "timeframe kind entity" per frame, in model order.
std::string describe(const EventModelingDiagram &diagram)
{
    QStringList parts;
    for (const EventModelingDiagram::Frame &frame : diagram.frames)
        parts.append(QString::number(frame.timeframe) + u' '
                     + EventModelingDiagram::rawValue(frame.kind) + u' ' + frame.entity);
    return parts.join(u"; ").toStdString();
}

TEST(EventModelingGrammar, ReadsFrameLines)
{
    const struct
    {
        const char *body;
        const char *expected;
    } cases[] = {
        {"tf 1 cmd AddItem", "1 command AddItem"},
        {"timeframe 1 cmd AddItem", "1 command AddItem"},
        {"TF 1 cmd AddItem\nTimeframe 1 cmd AddItem", "none"},
        {"tf 1 event A\ntf 1 EVT B\ntf 1 eVeNt C\ntf 1 Ui D\ntf 1 RMO E\ntf 1 readModel F\n"
         "tf 1 pcr G\ntf 1 PROCESSOR H\ntf 1 Command I",
         "1 event A; 1 event B; 1 event C; 1 ui D; 1 readmodel E; 1 readmodel F; 1 processor G; "
         "1 processor H; 1 command I"},
        {"tf 1 query A\ntf 1 cmds B\ntf 1 cmd", "none"},
        {"tf 2 evt Item Added {\"id\": 1}", "2 event Item Added"},
        {"tf 2 evt {data} Added", "none"},
        {"tf 2 [[Slice]] evt Added", "2 event Added"},
        {"tf 2 evt Added [[ref one]] Later [[x]]", "2 event Added Later"},
        {"tf 2 evt [[Only]]", "none"},
        {"tf 2 evt [[open] Later]]", "2 event [[open] Later]]"},
        {"tf 2 evt [[[nested]] Tail", "2 event Tail"},
        {"tf 2 evt a[[b]c]]d", "2 event a[[b]c]]d"},
        {"tf 02 cmd A\ntf +3 cmd B\ntf -1 cmd C\ntf 0 cmd D", "-1 command C; 0 command D; 2 command A; 3 command B"},
        {"tf 2.5 cmd A\ntf two cmd B\ntf 99999999999999999999 cmd C\ntf 1e3 cmd D", "none"},
        {"tf 9223372036854775807 ui Max\ntf -9223372036854775808 ui Min",
         "-9223372036854775808 ui Min; 9223372036854775807 ui Max"},
        {"tf 3 cmd A\ntf 1 cmd B\ntf 3 cmd C\ntf 2 cmd D", "1 command B; 2 command D; 3 command A; 3 command C"},
        {"tf   4    ui    Cart     Page", "4 ui Cart Page"},
        {"tf\t4 ui Cart\ntf 4\tui Cart", "none"},
        {"tf 4 ui \t", "none"},
        {"tf 4 ui Cart\t", "4 ui Cart"},
        {"note tf 1 ui X\nrandom text", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartDescribe::parsed<EventModelingDiagram>(
                      u"eventmodeling\n" + QString::fromUtf8(c.body), describe),
                  c.expected)
            << c.body;
}

TEST(EventModelingGrammar, KindWords)
{
    using Kind = EventModelingDiagram::Kind;
    const struct
    {
        const char16_t *word;
        std::optional<Kind> kind;
    } cases[] = {
        {u"ui", Kind::ui},           {u"UI", Kind::ui},         {u"command", Kind::command},
        {u"CMD", Kind::command},     {u"readmodel", Kind::readmodel}, {u"rmo", Kind::readmodel},
        {u"event", Kind::event},     {u"Evt", Kind::event},     {u"processor", Kind::processor},
        {u"pcr", Kind::processor},   {u"read model", std::nullopt}, {u"ev", std::nullopt},
        {u"", std::nullopt},         {u"uis", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MermaidParser::eventModelingKind(c.word), c.kind) << QString::fromUtf16(c.word).toStdString();
    // The model's own text form knows no short words and no other letter case.
    EXPECT_EQ(EventModelingDiagram::kindFromText(u"cmd"), std::nullopt);
    EXPECT_EQ(EventModelingDiagram::kindFromText(u"Event"), std::nullopt);
    EXPECT_EQ(EventModelingDiagram::kindFromText(u"readmodel"), Kind::readmodel);
}

TEST(EventModelingGrammar, DiagnosesABodyWithoutFrames)
{
    const QList<ParseDiagnostic> found = MermaidParser::diagnose(u"eventmodeling\ntf x ui A");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().message, u"recognized 'eventmodeling' but the body produced no usable "
                                     u"content — check the type's core syntax");
    EXPECT_TRUE(MermaidParser::diagnose(u"eventmodeling\r\ntf 1 ui A\r\n").isEmpty());
}

TEST(EventModelingGrammar, ManyUnclosedReferencesStayCheap)
{
    // Each "[[" meets the same lone "]"; the scan must not restart from every one of them.
    QString line = u"tf 1 ui A "_qs;
    for (int i = 0; i < 20000; ++i)
        line += u"[["_qs;
    line += u"] B"_qs;
    const auto diagram = MermaidParser::parse(QString(u"eventmodeling\n" + line));
    ASSERT_TRUE(diagram);
    const EventModelingDiagram *model = diagram->model<EventModelingDiagram>();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->frames.size(), 1);
    EXPECT_TRUE(model->frames.first().entity.startsWith(u"A [[[["));
    EXPECT_TRUE(model->frames.first().entity.endsWith(u"[[] B"));
}

TEST(EventModelingDiagramModel, Equality)
{
    using Kind = EventModelingDiagram::Kind;
    const EventModelingDiagram diagram{{{1, Kind::event, u"A"_qs}, {2, Kind::ui, u"B"_qs}}};
    EventModelingDiagram copy = diagram;
    EXPECT_EQ(copy, diagram);
    EXPECT_EQ(qHash(copy), qHash(diagram));
    copy.frames.last().kind = Kind::processor;
    EXPECT_NE(copy, diagram);
    copy = diagram;
    std::swap(copy.frames.first(), copy.frames.last());
    EXPECT_NE(copy, diagram);
}

} // namespace eventmodelinggrammar_test
