#include "ZuvedovIdovev/layout/charts/sequencelayout.h"

#include <QtCore/QHash>

#include <algorithm>
#include <limits>

namespace ZuvedovIdovev::DiagramLayoutEngine {

SequenceTextMetrics sequenceTextMetrics(const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    return {10 * s, std::max(12 * s, measure(QStringLiteral("Mg"), 10.5).height() - 1), 14 * s,
            13 * s};
}

namespace {

using Diagram = SequenceDiagram;

QString headKind(Diagram::Participant::Kind kind)
{
    switch (kind) {
    case Diagram::Participant::Kind::participant: return QStringLiteral("participant");
    case Diagram::Participant::Kind::actor: return QStringLiteral("actor");
    case Diagram::Participant::Kind::database: return QStringLiteral("database");
    case Diagram::Participant::Kind::queue: return QStringLiteral("queue");
    case Diagram::Participant::Kind::collections: return QStringLiteral("collections");
    case Diagram::Participant::Kind::boundary: return QStringLiteral("boundary");
    case Diagram::Participant::Kind::control: return QStringLiteral("control");
    case Diagram::Participant::Kind::entity: return QStringLiteral("entity");
    }
    return QStringLiteral("participant");
}

struct OpenFrame
{
    qint64 fragment = 0;
    double tabY = 0;
    int depth = 0;
    double minX = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    QList<SequenceLayout::Frame::Divider> dividers;
};

struct Activation
{
    double startY = 0;
    int depth = 0;
};

double widestLine(const QList<QString> &lines, const TextMeasure &measure)
{
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, measure(line, 10.5).width());
    return widest;
}

// The working state of one layout call, walked over the events top to bottom.
class EventWalk
{
public:
    EventWalk(const Diagram &diagram, const TextMeasure &measure, SequenceLayout &layout,
              const QHash<QString, qsizetype> &positions, double s)
        : m_diagram(diagram), m_measure(measure), m_layout(layout), m_positions(positions), m_s(s),
          m_metrics(sequenceTextMetrics(measure))
    {
    }

    double run(double startY)
    {
        m_y = startY;
        if (!m_diagram.events.isEmpty()) {
            m_destroyedBy = destroyingMessages();
            for (qsizetype i = 0; i < m_diagram.events.size(); ++i) {
                m_event = i;
                visit(m_diagram.events[i]);
            }
        } else {
            for (const Diagram::Event &event : derivedEvents())
                visit(event);
        }
        return m_y;
    }

    // Activations never closed, grouped by participant in model order, each stack bottom to top.
    void closeOpenActivations(double endY)
    {
        const QList<SequenceLayout::Head> &heads = m_layout.heads;
        for (qsizetype i = 0; i < m_diagram.participants.size(); ++i) {
            const QString &id = m_diagram.participants[i].id;
            if (m_positions.value(id, -1) != i)
                continue;
            for (const Activation &entry : m_activations.value(id))
                m_layout.bars.append({heads[i].frame.center().x(), entry.depth, entry.startY,
                                      endY + 4});
        }
    }

    QList<SequenceLayout::Frame> takeClosedFrames() { return std::move(m_closed); }

private:
    QList<Diagram::Event> derivedEvents() const
    {
        QList<qsizetype> order;
        for (qsizetype i = 0; i < m_diagram.notes.size(); ++i)
            order.append(i);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return m_diagram.notes[a].afterMessage < m_diagram.notes[b].afterMessage;
        });
        QList<Diagram::Event> events;
        qsizetype nextNote = 0;
        for (qsizetype m = 0; m < m_diagram.messages.size(); ++m) {
            while (nextNote < order.size() && m_diagram.notes[order[nextNote]].afterMessage <= m)
                events.append({Diagram::Event::Note{order[nextNote++]}});
            events.append({Diagram::Event::Message{m}});
        }
        while (nextNote < order.size())
            events.append({Diagram::Event::Note{order[nextNote++]}});
        return events;
    }

    // For each destroy event, the event of the next message that its participant sends or
    // receives before the participant is created or destroyed again: the destroy is drawn there.
    QHash<qsizetype, qsizetype> destroyingMessages() const
    {
        QHash<qsizetype, qsizetype> out;
        QHash<qsizetype, qsizetype> nextMessage; // participant position -> event index
        for (qsizetype i = m_diagram.events.size() - 1; i >= 0; --i) {
            const auto &value = m_diagram.events[i].value;
            if (const auto *event = std::get_if<Diagram::Event::Message>(&value)) {
                if (event->index < 0 || event->index >= m_diagram.messages.size())
                    continue;
                const Diagram::Message &message = m_diagram.messages[event->index];
                const auto from = resolve(message.from);
                const auto to = resolve(message.to);
                if (!from || !to)
                    continue;
                nextMessage.insert(*from, i);
                nextMessage.insert(*to, i);
            } else if (const auto *destroy = std::get_if<Diagram::Event::Destroy>(&value)) {
                if (const auto position = resolve(destroy->id)) {
                    if (const auto found = nextMessage.constFind(*position); found != nextMessage.cend())
                        out.insert(i, *found);
                    nextMessage.remove(*position);
                }
            } else if (const auto *create = std::get_if<Diagram::Event::Create>(&value)) {
                if (const auto position = resolve(create->id))
                    nextMessage.remove(*position);
            }
        }
        return out;
    }

    // Ends a destroyed participant's lifeline at `y` with its cross, closing its open bar there.
    void endLifeline(qsizetype position, const QString &id, double y)
    {
        SequenceLayout::Head &head = m_layout.heads[position];
        head.lifelineEndY = y;
        head.showsDestroyCross = true;
        if (const auto entry = pop(id))
            m_layout.bars.append({head.frame.center().x(), entry->depth, entry->startY, y});
    }

    std::optional<qsizetype> resolve(const QString &id) const
    {
        const auto found = m_positions.constFind(id);
        if (found == m_positions.cend())
            return std::nullopt;
        return *found;
    }

    double midX(qsizetype position) const { return m_layout.heads[position].frame.center().x(); }

    void extendOpenFrames(double low, double high)
    {
        for (OpenFrame &frame : m_open) {
            frame.minX = std::min(frame.minX, low);
            frame.maxX = std::max(frame.maxX, high);
        }
    }

    void visit(const Diagram::Event &event)
    {
        std::visit([this](const auto &payload) { handle(payload); }, event.value);
    }

    void handle(const Diagram::Event::Message &event)
    {
        if (event.index < 0 || event.index >= m_diagram.messages.size())
            return;
        const Diagram::Message &message = m_diagram.messages[event.index];
        const auto from = resolve(message.from);
        const auto to = resolve(message.to);
        if (!from || !to)
            return;
        const double rowHeight = 34 * m_s;
        const double fromX = midX(*from);
        const double toX = *from == *to ? fromX + 34 : midX(*to);
        const double lines = double(labelLines(message.text).size());
        const double extra = std::max(lines - 1, 0.0) * m_metrics.lineAdvance;
        SequenceLayout::Arrow arrow;
        arrow.fromX = fromX;
        arrow.toX = toX;
        arrow.y = m_y + extra + rowHeight - m_metrics.arrowLift;
        arrow.text = message.text;
        arrow.dashed = message.dashed;
        arrow.isSelfMessage = *from == *to;
        arrow.head = message.head;
        arrow.number = message.number;
        m_layout.arrows.append(arrow);
        extendOpenFrames(std::min(fromX, toX), std::max(fromX, toX));
        // A participant destroyed by this message loses its lifeline where the arrow meets it.
        for (const QString &id : {message.from, message.to}) {
            const auto pending = m_pendingDestroys.find(id);
            if (pending != m_pendingDestroys.end() && *pending == m_event) {
                m_pendingDestroys.erase(pending);
                if (const auto position = resolve(id))
                    endLifeline(*position, id, arrow.y);
            }
        }
        if (message.activatesTarget)
            push(message.to, arrow.y);
        if (message.deactivatesSender) {
            if (const auto entry = pop(message.from))
                m_layout.bars.append({fromX, entry->depth, entry->startY, arrow.y});
        }
        m_y += rowHeight + extra;
    }

    void handle(const Diagram::Event::Note &event)
    {
        if (event.index < 0 || event.index >= m_diagram.notes.size())
            return;
        const Diagram::Note &note = m_diagram.notes[event.index];
        QList<qsizetype> resolved;
        for (const QString &id : note.ids) {
            if (const auto position = resolve(id))
                resolved.append(*position);
        }
        if (resolved.isEmpty()) {
            m_y += 34 * m_s;
            return;
        }
        const QList<QString> lines = labelLines(note.text);
        const double widest = widestLine(lines, m_measure);
        const double height = std::max(m_metrics.noteLineHeight * double(lines.size()) + 9,
                                       34 * m_s - 10);
        double x = 0;
        double width = widest + 16;
        switch (note.position) {
        case Diagram::Note::Position::leftOf:
            x = midX(resolved.first()) - 12 - widest - 16;
            break;
        case Diagram::Note::Position::rightOf:
            x = midX(resolved.first()) + 12;
            break;
        case Diagram::Note::Position::over: {
            const auto [low, high] = std::minmax_element(resolved.cbegin(), resolved.cend());
            const double x1 = midX(*low);
            const double x2 = midX(*high);
            width = std::max(x2 - x1 + 48, widest + 16);
            x = (x1 + x2) / 2 - width / 2;
            break;
        }
        }
        x = std::max(x, 2.0);
        const QRectF frame(x, m_y + 4, width, height);
        m_layout.notes.append({note.text, frame});
        extendOpenFrames(frame.left(), frame.right());
        m_y += height + 10;
    }

    void handle(const Diagram::Event::Open &event)
    {
        if (event.fragment < 0 || event.fragment >= m_diagram.fragments.size())
            return;
        OpenFrame frame;
        frame.fragment = event.fragment;
        frame.tabY = m_y;
        frame.depth = int(m_open.size());
        m_open.append(frame);
        m_y += 24 * m_s;
    }

    qsizetype innermostOpen(qint64 fragment) const
    {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            if (m_open[i].fragment == fragment)
                return i;
        }
        return -1;
    }

    void handle(const Diagram::Event::Divider &event)
    {
        const double step = 22 * m_s;
        const qsizetype index = innermostOpen(event.fragment);
        if (index >= 0)
            m_open[index].dividers.append({m_y + step / 2, event.label});
        m_y += step;
    }

    void handle(const Diagram::Event::Close &event)
    {
        const qsizetype index = innermostOpen(event.fragment);
        if (index < 0)
            return;
        const OpenFrame open = m_open.takeAt(index);
        const Diagram::Fragment &fragment = m_diagram.fragments[open.fragment];
        double low = open.minX;
        double high = open.maxX;
        if (low > high) {
            if (m_layout.heads.isEmpty()) {
                low = high = 12;
            } else {
                low = m_layout.heads.first().frame.center().x();
                high = m_layout.heads.last().frame.center().x();
            }
        }
        const double depth = open.depth;
        const QString keyword = Diagram::Fragment::kindText(fragment.kind);
        const double textRoom = m_measure(fragment.label.value_or(QString()), 10.5).width()
                                + m_measure(keyword, 10.5).width() + 40;
        const QRectF rect(low - 18 - 6 * depth, open.tabY + 4,
                          std::max(textRoom, high - low + 36 + 12 * depth),
                          (m_y - open.tabY) + 12 - 8);
        m_closed.append({keyword, fragment.label, rect, open.dividers});
        extendOpenFrames(rect.left(), rect.right());
        m_y += 12;
    }

    void handle(const Diagram::Event::Activate &event) { push(event.id, m_y + 4); }

    void handle(const Diagram::Event::Deactivate &event)
    {
        const auto entry = pop(event.id);
        if (!entry)
            return;
        if (const auto position = resolve(event.id))
            m_layout.bars.append({midX(*position), entry->depth, entry->startY, m_y + 4});
    }

    void handle(const Diagram::Event::Create &event)
    {
        if (const auto position = resolve(event.id)) {
            QRectF &frame = m_layout.heads[*position].frame;
            frame.moveTop(m_y + 4);
            extendOpenFrames(frame.left(), frame.right());
        }
        m_y += 34 * m_s;
    }

    void handle(const Diagram::Event::Destroy &event)
    {
        // Written before the message that destroys the participant, the cross waits for that
        // message; without one it is drawn here.
        if (const auto message = m_destroyedBy.constFind(m_event); message != m_destroyedBy.cend()) {
            m_pendingDestroys.insert(event.id, *message);
            return;
        }
        if (const auto position = resolve(event.id))
            endLifeline(*position, event.id, m_y + 10);
        m_y += 18;
    }

    void push(const QString &id, double startY)
    {
        QList<Activation> &stack = m_activations[id];
        stack.append({startY, int(stack.size())});
    }

    std::optional<Activation> pop(const QString &id)
    {
        const auto found = m_activations.find(id);
        if (found == m_activations.end() || found->isEmpty())
            return std::nullopt;
        return found->takeLast();
    }

    const Diagram &m_diagram;
    const TextMeasure &m_measure;
    SequenceLayout &m_layout;
    const QHash<QString, qsizetype> &m_positions;
    const double m_s;
    const SequenceTextMetrics m_metrics;
    double m_y = 0;
    QList<OpenFrame> m_open;
    QList<SequenceLayout::Frame> m_closed;
    QHash<QString, QList<Activation>> m_activations;
    qsizetype m_event = -1;
    QHash<qsizetype, qsizetype> m_destroyedBy;     // destroy event -> message event
    QHash<QString, qsizetype> m_pendingDestroys;  // participant id -> message event
};

} // namespace

SequenceLayout layoutSequence(const SequenceDiagram &diagram, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const QList<Diagram::Participant> &participants = diagram.participants;
    QList<double> widths;
    for (const Diagram::Participant &participant : participants)
        widths.append(std::max(measure(participant.label, 12).width() + 28, 110 * s));
    QHash<QString, qsizetype> positions;
    for (qsizetype i = 0; i < participants.size(); ++i)
        positions.insert(participants[i].id, i);

    for (const Diagram::Message &message : diagram.messages) {
        const qsizetype i = positions.value(message.from, -1);
        const qsizetype j = positions.value(message.to, -1);
        if (i < 0 || j < 0 || std::abs(i - j) != 1)
            continue;
        const double wanted = widestLine(labelLines(message.text), measure) + 24 * s;
        double &width = widths[std::min(i, j)];
        width = std::max(width, wanted);
    }

    QSet<QString> boxed;
    for (const Diagram::Box &box : diagram.boxes) {
        for (const QString &id : box.memberIDs)
            boxed.insert(id);
    }

    SequenceLayout layout;
    double x = 12;
    for (qsizetype i = 0; i < participants.size(); ++i) {
        const Diagram::Participant &participant = participants[i];
        SequenceLayout::Head head;
        head.label = participant.label;
        head.frame = QRectF(x, boxed.contains(participant.id) ? 18 * s + 6 : 12, widths[i], 30 * s);
        head.isActor = participant.isActor;
        head.kind = headKind(participant.kind);
        layout.heads.append(head);
        x += widths[i] + 24 * s;
    }
    const double baseWidth = participants.isEmpty() ? 0 : x - 24 + 12;

    const double boxAllowance = boxed.isEmpty() ? 0 : 18 * s - 18;
    const double startY = boxAllowance + 30 * s + 12 + 18 * s;
    EventWalk walk(diagram, measure, layout, positions, s);
    const double endY = walk.run(startY);

    layout.frames = walk.takeClosedFrames();
    std::stable_sort(layout.frames.begin(), layout.frames.end(),
                     [](const SequenceLayout::Frame &a, const SequenceLayout::Frame &b) {
                         return a.rect.width() * a.rect.height() > b.rect.width() * b.rect.height();
                     });
    walk.closeOpenActivations(endY);
    layout.lifelineBottom = std::max(endY, startY + 34 * s);

    double width = baseWidth;
    for (const SequenceLayout::Arrow &arrow : layout.arrows) {
        if (arrow.isSelfMessage && !arrow.text.isEmpty())
            width = std::max(width, arrow.toX + 8 + measure(arrow.text, 10.5).width() + 12);
    }
    for (const SequenceLayout::NoteBox &note : layout.notes)
        width = std::max(width, note.frame.right() + 12);
    for (const SequenceLayout::Frame &frame : layout.frames)
        width = std::max(width, frame.rect.right() + 12);

    for (qsizetype b = 0; b < diagram.boxes.size(); ++b) {
        const Diagram::Box &box = diagram.boxes[b];
        double left = std::numeric_limits<double>::max();
        double right = -std::numeric_limits<double>::max();
        bool any = false;
        for (const QString &id : box.memberIDs) {
            const qsizetype position = positions.value(id, -1);
            if (position < 0)
                continue;
            any = true;
            left = std::min(left, layout.heads[position].frame.left());
            right = std::max(right, layout.heads[position].frame.right());
        }
        if (!any)
            continue;
        left -= 8;
        right += 8;
        layout.boxBands.append({box.label, QRectF(left, 6, right - left, layout.lifelineBottom),
                                int(b)});
    }
    layout.size = {width, layout.lifelineBottom + 12};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
