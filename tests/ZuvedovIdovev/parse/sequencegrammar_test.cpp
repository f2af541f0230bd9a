#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/parse/sequencegrammar.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <limits>

using namespace ZuvedovIdovev;

namespace sequencegrammar_test {

using Seq = SequenceDiagram;

QString participant(const Seq::Participant &p)
{
    QString text = p.id;
    if (p.label != p.id)
        text += u" \"" + p.label + u'"';
    if (p.isActor)
        text += u" actor";
    if (p.kind != Seq::Participant::Kind::participant)
        text += u" (" + Seq::Participant::kindText(p.kind) + u')';
    return text;
}

QString message(const Seq::Message &m)
{
    QString text = m.from + (m.dashed ? u" --" : u" -") + Seq::Message::headText(m.head) + u' '
        + (m.activatesTarget ? u"+" : u"") + (m.deactivatesSender ? u"-" : u"") + m.to;
    if (m.number)
        text += u" #" + QString::number(*m.number);
    if (!m.text.isEmpty())
        text += u": " + m.text;
    return text;
}

QString event(const Seq::Event &e)
{
    return std::visit(
        [](const auto &value) -> QString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Seq::Event::Message>)
                return u"m"_qs + QString::number(value.index);
            else if constexpr (std::is_same_v<T, Seq::Event::Note>)
                return u"n"_qs + QString::number(value.index);
            else if constexpr (std::is_same_v<T, Seq::Event::Open>)
                return u"open"_qs + QString::number(value.fragment);
            else if constexpr (std::is_same_v<T, Seq::Event::Divider>)
                return u"div"_qs + QString::number(value.fragment) + (value.label ? u"(" + *value.label + u")" : QString());
            else if constexpr (std::is_same_v<T, Seq::Event::Close>)
                return u"close"_qs + QString::number(value.fragment);
            else if constexpr (std::is_same_v<T, Seq::Event::Activate>)
                return u"act "_qs + value.id;
            else if constexpr (std::is_same_v<T, Seq::Event::Deactivate>)
                return u"deact "_qs + value.id;
            else if constexpr (std::is_same_v<T, Seq::Event::Create>)
                return u"create "_qs + value.id;
            else
                return u"destroy "_qs + value.id;
        },
        e.value);
}

// "P: a, b | M: ... | N: ... | F: ... | B: ... | E: ..." with empty sections left out.
std::string describe(const Seq &d)
{
    QStringList sections;
    auto add = [&](const char *name, const QStringList &items) {
        if (!items.isEmpty())
            sections.append(QString::fromLatin1(name) + u": " + items.join(u", "_qs));
    };
    QStringList items;
    for (const auto &p : d.participants)
        items.append(participant(p));
    add("P", items);
    items.clear();
    for (const auto &m : d.messages)
        items.append(message(m));
    add("M", items);
    items.clear();
    for (const auto &n : d.notes)
        items.append(Seq::Note::positionText(n.position) + u' ' + n.ids.join(u'+') + u" \"" + n.text
                     + u"\" @" + QString::number(n.afterMessage));
    add("N", items);
    items.clear();
    for (const auto &f : d.fragments)
        items.append(Seq::Fragment::kindText(f.kind) + (f.label ? u" " + *f.label : QString()));
    add("F", items);
    items.clear();
    for (const auto &b : d.boxes)
        items.append(u"[" + b.label.value_or(u"-"_qs) + u": " + b.memberIDs.join(u' ') + u"]");
    add("B", items);
    items.clear();
    for (const auto &e : d.events)
        items.append(event(e));
    add("E", items);
    return sections.join(u" | "_qs).toStdString();
}

std::string parsed(const char *body)
{
    const auto diagram = MermaidParser::parse(QString(u"sequenceDiagram\n"_qs + QString::fromUtf8(body)));
    if (!diagram)
        return "none";
    const auto *model = diagram->template model<SequenceDiagram>();
    return model ? describe(*model) : "wrong kind";
}

struct Case
{
    const char *body;
    const char *expected;
};

class SequenceTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(SequenceTable, ReadsTheModel)
{
    EXPECT_EQ(parsed(GetParam().body), GetParam().expected) << GetParam().body;
}

const Case cases[] = {
    {"note over A: hi", "P: A | N: over A \"hi\" @0 | E: n0"},
    {"autonumber\nloop x\nend", "none"},
    {"", "none"},
    {"Alice->>Bob: Hello", "P: Alice, Bob | M: Alice -filled Bob: Hello | E: m0"},
    {"Alice-->>Bob: Hi", "P: Alice, Bob | M: Alice --filled Bob: Hi | E: m0"},
    {"Alice-)Bob: x", "P: Alice, Bob | M: Alice -open Bob: x | E: m0"},
    {"A<<->>B: x", "P: A, B | M: A -both B: x | E: m0"},
    {"A<<-->>B: x", "P: A, B | M: A --both B: x | E: m0"},
    {"A--xB", "P: A, B | M: A --cross B | E: m0"},
    {"A-xB", "P: A, B | M: A -cross B | E: m0"},
    {"A--)B", "P: A, B | M: A --open B | E: m0"},
    {"A-->B", "P: A, B | M: A --none B | E: m0"},
    {"A->B", "P: A, B | M: A -none B | E: m0"},
    {"Alice->>+Bob: Hi", "P: Alice, Bob | M: Alice -filled +Bob: Hi | E: m0"},
    {"Bob-->>-Alice: Done", "P: Bob, Alice | M: Bob --filled -Alice: Done | E: m0"},
    {"A+->>B: x", "P: A, B | M: A -filled B: x | E: m0"},
    {"A->>B: ratio 3:2", "P: A, B | M: A -filled B: ratio 3:2 | E: m0"},
    {"A->>B:: x", "P: A, B | M: A -filled B: : x | E: m0"},
    {"->>B: x", "none"},
    {"A->>", "none"},
    {"A->>: x", "P: A, x | M: A -filled x | E: m0"},
    {"autonumber\nA->>B: 1\nB->>A: 2\nA->>B: 3",
     "P: A, B | M: A -filled B #1: 1, B -filled A #2: 2, A -filled B #3: 3 | E: m0, m1, m2"},
    {"autonumber 10 5\nA->>B\nA->>B\nA->>B",
     "P: A, B | M: A -filled B #10, A -filled B #15, A -filled B #20 | E: m0, m1, m2"},
    {"autonumber\nA->>B\nautonumber off\nA->>B\nautonumber\nA->>B",
     "P: A, B | M: A -filled B #1, A -filled B, A -filled B #1 | E: m0, m1, m2"},
    {"autonumber 0\nA->>B", "P: A, B | M: A -filled B | E: m0"},
    {"autonumber 2 -1\nA->>B\nA->>B\nA->>B", "P: A, B | M: A -filled B #2, A -filled B #1, A -filled B | E: m0, m1, m2"},
    {"autonumber x\nA->>B", "P: A, B | M: A -filled B #1 | E: m0"},
    {"participant A as Alice\nparticipant A", "P: A \"Alice\""},
    {"participant A as Alice\nparticipant A as Al", "P: A \"Al\""},
    {"actor U", "P: U actor (actor)"},
    {"participant DB@{ \"type\": \"database\" }", "P: DB (database)"},
    {"participant DB@{ type: database }", "P: DB (database)"},
    {"participant DB@{ \"type\": \"server\" }", "P: DB"},
    {"participant DB@{ \"type\": \"queue\", \"alias\": \"x\" }", "P: DB"},
    {"A->>B: x\nactor B", "P: A, B (actor) | M: A -filled B: x | E: m0"},
    {"create actor Z", "P: Z actor | E: create Z"},
    {"A->>Z: x\ncreate actor Z", "P: A, Z | M: A -filled Z: x | E: m0, create Z"},
    {"create participant Z as Zed", "P: Z \"Zed\" | E: create Z"},
    {"note left of A, B: x", "P: A, B | N: leftOf A+B \"x\" @0 | E: n0"},
    {"note over A", "none"},
    {"note over A:", "none"},
    {"Note Right Of A: x", "P: A | N: rightOf A \"x\" @0 | E: n0"},
    {"A->>B: x\nnote right of B: after", "P: A, B | M: A -filled B: x | N: rightOf B \"after\" @1 | E: m0, n0"},
    {"LOOP x\nA->>B", "P: A, B | M: A -filled B | E: m0"},
    {"alt ok\nA->>B\nelse failed\nA->>B\nend",
     "P: A, B | M: A -filled B, A -filled B | F: alt ok | E: open0, m0, div0(failed), m1, close0"},
    {"else x\nA->>B", "P: A, B | M: A -filled B | E: m0"},
    {"loop\npar one\nA->>B\nand\nA->>B", "P: A, B | M: A -filled B, A -filled B | F: loop, par one | E: open0, open1, m0, div1, m1, close1, close0"},
    {"break oops\ncritical c\nrect rgb(0,0,0)\nopt\nA->>B\nend\nend\nend\nend\nend",
     "P: A, B | M: A -filled B | F: break oops, critical c, rect rgb(0,0,0), opt | E: open0, open1, open2, open3, m0, close3, close2, close1, close0"},
    {"activate A\nA->>B\ndeactivate A\ndeactivate C\ndestroy B",
     "P: A, B | M: A -filled B | E: act A, m0, deact A, deact C, destroy B"},
    {"box Aqua Team\nparticipant A\nend", "P: A | B: [Team: A]"},
    {"box #eef Team\nparticipant A\nend", "P: A | B: [Team: A]"},
    {"box Team Blue\nparticipant A\nend", "P: A | B: [Team Blue: A]"},
    {"box aqua\nparticipant A\nend", "P: A | B: [-: A]"},
    {"box rgb(1, 2, 3) Team\nparticipant A\nend", "P: A | B: [Team: A]"},
    {"box rgb(1,2,3) Team\nparticipant A\nend", "P: A | B: [Team: A]"},
    {"box rgb( 1 , 2 , 3 )   Red Team\nparticipant A\nend", "P: A | B: [Red Team: A]"},
    {"box rgb(1, 2, 3)\nparticipant A\nend", "P: A | B: [-: A]"},
    {"box rgb(1, 2 Team\nparticipant A\nend", "P: A | B: [2 Team: A]"},
    {"box\nparticipant A\nA->>B\ncreate participant C\nend", "P: A, B, C | M: A -filled B | B: [-: A] | E: m0, create C"},
    {"box One\nparticipant A\nbox Two\nparticipant B\nend", "P: A, B | B: [Two: B]"},
    {"box One\nparticipant A", "P: A | B: [One: A]"},
    {"loop l\nbox b\nparticipant A\nend\nA->>B\nend", "P: A, B | M: A -filled B | F: loop l | B: [b: A] | E: open0, m0, close0"},
    {"end\nA->>B", "P: A, B | M: A -filled B | E: m0"},
};

INSTANTIATE_TEST_SUITE_P(Grammar, SequenceTable, ::testing::ValuesIn(cases));

// Faults of a first reading that must stay mended.
const Case regressions[] = {
    // The leftmost arrow decides, not the first in a fixed list.
    {"A->B: see -->> below", "P: A, B | M: A -none B: see -->> below | E: m0"},
    {"A->>B: go -x now", "P: A, B | M: A -filled B: go -x now | E: m0"},
    // Keywords are whole words: these are messages, not declarations or notes.
    {"actorA->>B: hi", "P: actorA, B | M: actorA -filled B: hi | E: m0"},
    {"participants->>B: hi", "P: participants, B | M: participants -filled B: hi | E: m0"},
    {"activated->>B", "P: activated, B | M: activated -filled B | E: m0"},
    // A keyword with no name declares no nameless lifeline.
    {"participant\nactor\nA->>B", "P: A, B | M: A -filled B | E: m0"},
    // Numbering near the end of the integer range saturates instead of overflowing.
    {"autonumber 9223372036854775806 5\nA->>B\nA->>B\nA->>B",
     "P: A, B | M: A -filled B #9223372036854775806, A -filled B #9223372036854775807, A -filled B #9223372036854775807 | E: m0, m1, m2"},
    {"autonumber 99999999999999999999999\nA->>B", "P: A, B | M: A -filled B #9223372036854775807 | E: m0"},
    {"autonumber 1 -99999999999999999999999\nA->>B\nA->>B", "P: A, B | M: A -filled B #1, A -filled B | E: m0, m1"},
    // CR LF line ends and a leading byte-order mark read as plain lines.
    {"A->>B: x\r\nB->>A: y\r\n", "P: A, B | M: A -filled B: x, B -filled A: y | E: m0, m1"},
};

INSTANTIATE_TEST_SUITE_P(Regressions, SequenceTable, ::testing::ValuesIn(regressions));

TEST(SequenceGrammar, ByteOrderMarkBeforeTheHeaderIsSkipped)
{
    const auto diagram = MermaidParser::parse(u"\uFEFFsequenceDiagram\r\nA->>B: x\r\n"_qs);
    ASSERT_TRUE(diagram);
    EXPECT_EQ(describe(*diagram->template model<SequenceDiagram>()), "P: A, B | M: A -filled B: x | E: m0");
}

TEST(SequenceGrammar, EmptyBodyIsExplainedByTheEntry)
{
    const auto diagnostics = MermaidParser::diagnose(u"\n\nsequenceDiagram\nautonumber"_qs);
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics.first().message,
              u"recognized 'sequenceDiagram' but the body produced no usable content — check the type's core syntax"_qs);
    ASSERT_TRUE(diagnostics.first().line);
    EXPECT_EQ(*diagnostics.first().line, 3);
}

TEST(SequenceGrammar, BoxColours)
{
    for (const char *colour : {"transparent", "TRANSPARENT", "rgb(1,2,3)", "#fff", "Aqua", "aliceblue",
                               "lightblue", "LightGrey", "lightgreen", "lightyellow", "mistyrose",
                               "lavender", "beige"})
        EXPECT_TRUE(MermaidParser::isBoxColor(QString::fromLatin1(colour))) << colour;
    for (const char *word : {"Team", "RGB(1,2,3)", "red", "", "aqua2"})
        EXPECT_FALSE(MermaidParser::isBoxColor(QString::fromLatin1(word))) << word;
}

TEST(SequenceGrammar, ThousandMessagesKeepTheirOrderAndNumbers)
{
    QList<QString> lines{u"autonumber"_qs};
    for (int i = 0; i < 1000; ++i)
        lines.append(u"P"_qs + QString::number(i % 7) + u"->>P"_qs + QString::number((i + 1) % 7) + u": m"_qs + QString::number(i));
    const auto diagram = MermaidParser::parseSequenceDiagram(lines);
    ASSERT_TRUE(diagram);
    ASSERT_EQ(diagram->messages.size(), 1000);
    EXPECT_EQ(diagram->participants.size(), 7);
    EXPECT_EQ(diagram->messages.at(999).number, 1000);
    EXPECT_EQ(diagram->messages.at(999).text, u"m999"_qs);
    EXPECT_EQ(diagram->events.size(), 1000);
}

} // namespace sequencegrammar_test
