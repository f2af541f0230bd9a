#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/sequencelayout.h"

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace sequencelayout_test {

using namespace ChartLayoutTesting;

using Diagram = SequenceDiagram;
using Event = SequenceDiagram::Event;

Diagram::Participant participant(const QString &id, const QString &label = {})
{
    Diagram::Participant p;
    p.id = id;
    p.label = label.isEmpty() ? id : label;
    return p;
}

Diagram::Message message(const QString &from, const QString &to, const QString &text = u"m"_qs)
{
    Diagram::Message m;
    m.from = from;
    m.to = to;
    m.text = text;
    return m;
}

Diagram threePeople()
{
    Diagram diagram;
    diagram.participants = {participant(u"A"_qs), participant(u"B"_qs), participant(u"C"_qs)};
    return diagram;
}

TEST(SequenceLayout, HeadsAndRowsAtTextScaleOneAndTwo)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        Diagram diagram = threePeople();
        diagram.participants[1].label = u"wide"_qs;
        diagram.messages = {message(u"A"_qs, u"B"_qs, u"one<br>two<br>three"_qs),
                            message(u"B"_qs, u"B"_qs, u"self"_qs), message(u"A"_qs, u"Z"_qs)};
        const SequenceLayout layout = layoutSequence(
            diagram, fakeMeasure({{u"wide"_qs, 100}, {u"self"_qs, 500}}));
        ASSERT_EQ(layout.heads.size(), 3);
        expectRect(layout.heads[0].frame, 12, 12, 110 * scale, 30 * scale);
        EXPECT_DOUBLE_EQ(layout.heads[1].frame.width(), std::max(128.0, 110 * scale));
        EXPECT_EQ(layout.heads[1].kind, u"participant"_qs);
        ASSERT_EQ(layout.arrows.size(), 2);
        const double start = 30 * scale + 12 + 18 * scale;
        const double advance = std::max(12 * scale, 10.5 * 1.25 - 1);
        EXPECT_DOUBLE_EQ(layout.arrows[0].y, start + 2 * advance + 34 * scale - 14 * scale);
        const double second = start + 34 * scale + 2 * advance;
        EXPECT_DOUBLE_EQ(layout.arrows[1].y, second + 34 * scale - 14 * scale);
        EXPECT_TRUE(layout.arrows[1].isSelfMessage);
        EXPECT_DOUBLE_EQ(layout.arrows[1].toX - layout.arrows[1].fromX, 34);
        // The self message's text widens the drawing beyond the last head.
        EXPECT_DOUBLE_EQ(layout.size.width(), layout.arrows[1].toX + 8 + 500 + 12);
        EXPECT_DOUBLE_EQ(layout.lifelineBottom, second + 34 * scale);
    }
}

TEST(SequenceLayout, NotesStandBesideOrOverTheirLifelines)
{
    Diagram diagram = threePeople();
    using Position = Diagram::Note::Position;
    diagram.notes = {{Position::leftOf, {u"A"_qs}, u"wide note"_qs, 0},
                     {Position::rightOf, {u"B"_qs}, u"r"_qs, 0},
                     {Position::over, {u"C"_qs, u"A"_qs}, u"o"_qs, 1},
                     {Position::over, {u"ghost"_qs}, u"g"_qs, 1}};
    diagram.messages = {message(u"A"_qs, u"B"_qs)};
    const SequenceLayout layout = layoutSequence(diagram, fakeMeasure({{u"wide note"_qs, 300}}));
    ASSERT_EQ(layout.notes.size(), 3);
    const double a = layout.heads[0].frame.center().x();
    const double c = layout.heads[2].frame.center().x();
    // Moved to x = 2 rather than off the drawing.
    EXPECT_DOUBLE_EQ(layout.notes[0].frame.left(), 2);
    EXPECT_DOUBLE_EQ(layout.notes[0].frame.width(), 316);
    EXPECT_DOUBLE_EQ(layout.notes[0].frame.top(), 60 + 4);
    EXPECT_DOUBLE_EQ(layout.notes[1].frame.left(), layout.heads[1].frame.center().x() + 12);
    EXPECT_DOUBLE_EQ(layout.notes[2].frame.width(), c - a + 48);
    EXPECT_DOUBLE_EQ(layout.notes[2].frame.center().x(), (a + c) / 2);
    // Without events the notes come in by their message counts: two notes, the message, a note.
    EXPECT_LT(layout.notes[1].frame.bottom(), layout.arrows[0].y);
    EXPECT_GT(layout.notes[2].frame.top(), layout.arrows[0].y);
    // The note naming nobody took a row of its own.
    EXPECT_DOUBLE_EQ(layout.lifelineBottom, layout.notes[2].frame.bottom() - 4 + 10 + 34);
}

TEST(SequenceLayout, FragmentsNestSortAndTakeTheirDividers)
{
    Diagram diagram = threePeople();
    diagram.fragments = {{Diagram::Fragment::Kind::loop, u"outer"_qs},
                         {Diagram::Fragment::Kind::alt, u"inner"_qs},
                         {Diagram::Fragment::Kind::opt, std::nullopt}};
    diagram.messages = {message(u"A"_qs, u"B"_qs)};
    diagram.events = {{Event::Open{0}},
                      {Event::Open{1}},
                      {Event::Message{0}},
                      {Event::Divider{1, u"else"_qs}},
                      {Event::Divider{2, std::nullopt}},
                      {Event::Close{0}},
                      {Event::Close{1}},
                      {Event::Open{2}},
                      {Event::Close{2}},
                      {Event::Close{7}}};
    const SequenceLayout layout = layoutSequence(diagram, fakeMeasure());
    ASSERT_EQ(layout.frames.size(), 3);
    // Largest first; the outer fragment closed while the inner was open.
    EXPECT_EQ(layout.frames[0].kind, u"alt"_qs);
    EXPECT_EQ(layout.frames[0].dividers.size(), 1);
    EXPECT_EQ(layout.frames[0].dividers[0].label, u"else"_qs);
    const QRectF alt = layout.frames[0].rect;
    const QRectF loop = layout.frames[1].rect;
    EXPECT_EQ(layout.frames[1].kind, u"loop"_qs);
    EXPECT_DOUBLE_EQ(loop.left(), layout.heads[0].frame.center().x() - 18);
    EXPECT_DOUBLE_EQ(alt.left(), loop.left() - 18 - 6);
    // The empty fragment spans the first and the last lifeline.
    const QRectF opt = layout.frames[2].rect;
    EXPECT_DOUBLE_EQ(opt.left(), layout.heads[0].frame.center().x() - 18);
    EXPECT_DOUBLE_EQ(opt.right(), std::max(layout.heads[2].frame.center().x() + 18,
                                           opt.left() + 3 * 5.25 + 40));
}

TEST(SequenceLayout, ActivationsNestAndOpenOnesFollowParticipantOrder)
{
    Diagram diagram = threePeople();
    Diagram::Message activating = message(u"A"_qs, u"C"_qs);
    activating.activatesTarget = true;
    Diagram::Message closing = message(u"C"_qs, u"A"_qs);
    closing.deactivatesSender = true;
    diagram.messages = {activating, closing};
    diagram.events = {{Event::Activate{u"B"_qs}},  {Event::Activate{u"B"_qs}},
                      {Event::Message{0}},         {Event::Deactivate{u"B"_qs}},
                      {Event::Activate{u"A"_qs}},  {Event::Activate{u"C"_qs}},
                      {Event::Deactivate{u"nobody"_qs}}, {Event::Message{1}},
                      {Event::Activate{u"zz"_qs}}, {Event::Destroy{u"A"_qs}}};
    const SequenceLayout layout = layoutSequence(diagram, fakeMeasure());
    ASSERT_EQ(layout.bars.size(), 5);
    const double b = layout.heads[1].frame.center().x();
    const double c = layout.heads[2].frame.center().x();
    EXPECT_EQ(layout.bars[0].depth, 1);
    EXPECT_DOUBLE_EQ(layout.bars[0].x, b);
    // The message from C closes C's newest activation.
    EXPECT_DOUBLE_EQ(layout.bars[1].x, c);
    EXPECT_EQ(layout.bars[1].depth, 1);
    EXPECT_DOUBLE_EQ(layout.bars[1].bottom, layout.arrows[1].y);
    // The destroyed participant's open bar ends at its cross.
    EXPECT_DOUBLE_EQ(layout.bars[2].x, layout.heads[0].frame.center().x());
    ASSERT_TRUE(layout.heads[0].lifelineEndY);
    EXPECT_DOUBLE_EQ(layout.bars[2].bottom, *layout.heads[0].lifelineEndY);
    EXPECT_TRUE(layout.heads[0].showsDestroyCross);
    EXPECT_DOUBLE_EQ(layout.bars[3].x, b);
    EXPECT_EQ(layout.bars[3].depth, 0);
    EXPECT_DOUBLE_EQ(layout.bars[4].x, c);
    EXPECT_DOUBLE_EQ(layout.bars[4].bottom, layout.lifelineBottom + 4);
}

// A destroy is written before the message that destroys its participant; the cross and the end
// of the lifeline follow that message, whichever end of it the participant is.
TEST(SequenceLayout, DestroyCrossFollowsItsMessage)
{
    struct Case
    {
        const char *name;
        QList<Event> events;
        qsizetype destroyed;
        std::optional<qsizetype> arrow; // the arrow the cross sits on; absent: no such message
    };
    const QList<Case> cases{
        {"received", {{Event::Message{0}}, {Event::Destroy{u"C"_qs}}, {Event::Message{1}}, {Event::Message{2}}}, 2, 1},
        {"sent", {{Event::Destroy{u"B"_qs}}, {Event::Message{2}}, {Event::Message{1}}}, 1, 0},
        {"after notes and fragments",
         {{Event::Destroy{u"C"_qs}}, {Event::Note{0}}, {Event::Message{0}}, {Event::Message{1}}}, 2, 1},
        {"no later message", {{Event::Message{0}}, {Event::Message{1}}, {Event::Destroy{u"C"_qs}}}, 2, std::nullopt},
        {"created again first",
         {{Event::Destroy{u"C"_qs}}, {Event::Create{u"C"_qs}}, {Event::Message{1}}}, 2, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Diagram diagram = threePeople();
        diagram.messages = {message(u"A"_qs, u"B"_qs), message(u"A"_qs, u"C"_qs), message(u"B"_qs, u"A"_qs)};
        Diagram::Note note;
        note.ids = {u"A"_qs};
        note.text = u"n"_qs;
        diagram.notes = {note};
        diagram.events = c.events;
        const SequenceLayout layout = layoutSequence(diagram, fakeMeasure());
        const SequenceLayout::Head &head = layout.heads[c.destroyed];
        EXPECT_TRUE(head.showsDestroyCross);
        ASSERT_TRUE(head.lifelineEndY);
        if (c.arrow) {
            ASSERT_LT(*c.arrow, layout.arrows.size());
            const SequenceLayout::Arrow &arrow = layout.arrows[*c.arrow];
            EXPECT_DOUBLE_EQ(*head.lifelineEndY, arrow.y);
            const double x = head.frame.center().x();
            EXPECT_TRUE(arrow.fromX == x || arrow.toX == x);
        } else {
            // Drawn where it is written, below every arrow before it.
            for (const auto &arrow : layout.arrows) {
                if (arrow.y < *head.lifelineEndY) {
                    EXPECT_LT(arrow.y + 10, *head.lifelineEndY);
                }
            }
        }
    }
}

// An open activation of a participant destroyed by a message ends with its lifeline.
TEST(SequenceLayout, DestroyedParticipantsBarEndsAtTheMessage)
{
    Diagram diagram = threePeople();
    diagram.messages = {message(u"A"_qs, u"B"_qs), message(u"A"_qs, u"B"_qs)};
    diagram.events = {{Event::Activate{u"B"_qs}}, {Event::Message{0}}, {Event::Destroy{u"B"_qs}},
                      {Event::Message{1}}};
    const SequenceLayout layout = layoutSequence(diagram, fakeMeasure());
    ASSERT_EQ(layout.bars.size(), 1);
    ASSERT_EQ(layout.arrows.size(), 2);
    EXPECT_DOUBLE_EQ(layout.bars[0].bottom, layout.arrows[1].y);
    EXPECT_DOUBLE_EQ(*layout.heads[1].lifelineEndY, layout.arrows[1].y);
}

TEST(SequenceLayout, ActivationsLeftOpenComeOutInParticipantOrder)
{
    Diagram diagram;
    for (int i = 0; i < 40; ++i)
        diagram.participants.append(participant(u"p%1"_qs.arg(i)));
    // Activated last to first, two deep each.
    for (int i = 39; i >= 0; --i) {
        diagram.events.append({Event::Activate{u"p%1"_qs.arg(i)}});
        diagram.events.append({Event::Activate{u"p%1"_qs.arg(i)}});
    }
    const SequenceLayout layout = layoutSequence(diagram, fakeMeasure());
    ASSERT_EQ(layout.bars.size(), 80);
    for (int i = 0; i < 40; ++i) {
        EXPECT_DOUBLE_EQ(layout.bars[2 * i].x, layout.heads[i].frame.center().x());
        EXPECT_EQ(layout.bars[2 * i].depth, 0);
        EXPECT_EQ(layout.bars[2 * i + 1].depth, 1);
    }
}

TEST(SequenceLayout, EventsNamingMissingItemsAreSkipped)
{
    Diagram diagram = threePeople();
    diagram.messages = {message(u"A"_qs, u"B"_qs)};
    diagram.events = {{Event::Message{5}},  {Event::Note{-1}}, {Event::Open{3}},
                      {Event::Message{0}},  {Event::Close{3}}, {Event::Divider{9, std::nullopt}},
                      {Event::Create{u"C"_qs}}};
    const SequenceLayout layout = layoutSequence(diagram, fakeMeasure());
    ASSERT_EQ(layout.arrows.size(), 1);
    EXPECT_DOUBLE_EQ(layout.arrows[0].y, 60 + 20);
    EXPECT_TRUE(layout.frames.isEmpty());
    // The created head moves down to where it was created.
    EXPECT_DOUBLE_EQ(layout.heads[2].frame.top(), 60 + 34 + 22 + 4);
    EXPECT_DOUBLE_EQ(layout.lifelineBottom, 60 + 34 + 22 + 34);
}

TEST(SequenceLayout, BoxesLowerTheirMembersAndColourByPosition)
{
    Diagram diagram = threePeople();
    diagram.participants.append(participant(u"A"_qs, u"again"_qs));
    diagram.boxes = {{u"ghosts"_qs, {u"nobody"_qs}}, {std::nullopt, {u"A"_qs, u"B"_qs, u"x"_qs}}};
    const SequenceLayout layout = layoutSequence(diagram, fakeMeasure());
    ASSERT_EQ(layout.boxBands.size(), 1);
    EXPECT_EQ(layout.boxBands[0].colorIndex, 1);
    // The later participant with a repeated id is the one that boxes name.
    EXPECT_DOUBLE_EQ(layout.boxBands[0].rect.left(), layout.heads[1].frame.left() - 8);
    EXPECT_DOUBLE_EQ(layout.boxBands[0].rect.right(), layout.heads[3].frame.right() + 8);
    EXPECT_DOUBLE_EQ(layout.heads[0].frame.top(), 24);
    EXPECT_DOUBLE_EQ(layout.heads[2].frame.top(), 12);
    EXPECT_DOUBLE_EQ(layout.boxBands[0].rect.height(), layout.lifelineBottom);
}

} // namespace sequencelayout_test
