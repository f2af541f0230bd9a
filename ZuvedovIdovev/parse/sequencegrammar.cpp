#include "ZuvedovIdovev/parse/sequencegrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>

#include <limits>

namespace ZuvedovIdovev::MermaidParser {

namespace {

using Participant = SequenceDiagram::Participant;
using Message = SequenceDiagram::Message;
using Event = SequenceDiagram::Event;

struct Arrow
{
    QStringView text;
    bool dashed;
    Message::ArrowHead head;
};

// Longest first, so that at one place the longer arrow wins over the shorter it contains.
constexpr Arrow arrows[] = {
    {u"<<-->>", true, Message::ArrowHead::both},
    {u"<<->>", false, Message::ArrowHead::both},
    {u"-->>", true, Message::ArrowHead::filled},
    {u"--)", true, Message::ArrowHead::open},
    {u"->>", false, Message::ArrowHead::filled},
    {u"-->", true, Message::ArrowHead::none},
    {u"--x", true, Message::ArrowHead::cross},
    {u"-)", false, Message::ArrowHead::open},
    {u"-x", false, Message::ArrowHead::cross},
    {u"->", false, Message::ArrowHead::none},
};

QStringView trim(QStringView text)
{
    return DiagramText::trimmed(text);
}

QList<QStringView> spaceWords(QStringView text)
{
    QList<QStringView> words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || text.at(i) == u' ' || text.at(i) == u'\t';
        if (separator && start >= 0) {
            words.append(text.sliced(start, i - start));
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    return words;
}

std::optional<qint64> integer(QStringView word)
{
    bool ok = false;
    const qint64 value = word.toLongLong(&ok);
    if (!ok) {
        // Out of range but well formed: saturate.
        QStringView digits = word;
        const bool negative = digits.startsWith(u'-');
        if (digits.startsWith(u'+') || negative)
            digits = digits.sliced(1);
        if (digits.isEmpty())
            return std::nullopt;
        for (QChar c : digits) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
    return value;
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

struct IdAndLabel
{
    QString id;
    std::optional<QString> label;
};

IdAndLabel splitAlias(QStringView rest)
{
    const qsizetype as = rest.indexOf(u" as ");
    if (as < 0)
        return {trim(rest).toString(), std::nullopt};
    return {trim(rest.first(as)).toString(), trim(rest.sliced(as + 4)).toString()};
}

// The first word: the text before the first space or tab.
QStringView firstWord(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u' ' || line.at(i) == u'\t')
            return line.first(i);
    }
    return line;
}

std::optional<QString> labelAfterFirstWord(QStringView line)
{
    const QStringView rest = trim(line.sliced(firstWord(line).size()));
    if (rest.isEmpty())
        return std::nullopt;
    return rest.toString();
}

// The rest after a keyword that must stand as a whole word; nothing when the line does not
// begin with it.
std::optional<QStringView> afterKeyword(QStringView line, QStringView keyword)
{
    if (!DiagramText::startsWithKeyword(line, keyword))
        return std::nullopt;
    return trim(line.sliced(keyword.size()));
}

class SequenceReader
{
public:
    std::optional<SequenceDiagram> read(const QList<QString> &lines)
    {
        for (const QString &line : lines)
            readLine(line);
        if (m_order.isEmpty())
            return std::nullopt;
        while (!m_fragmentStack.isEmpty())
            m_diagram.events.append(Event{Event::Close{m_fragmentStack.takeLast()}});
        if (m_box)
            m_diagram.boxes.append(*m_box);
        for (const QString &id : std::as_const(m_order)) {
            Participant participant = m_table.value(id);
            if (const auto kind = m_kinds.constFind(id); kind != m_kinds.constEnd())
                participant.kind = *kind;
            m_diagram.participants.append(participant);
        }
        return std::move(m_diagram);
    }

private:
    void declare(const QString &id, const std::optional<QString> &label, bool actor)
    {
        auto found = m_table.find(id);
        if (found == m_table.end()) {
            m_table.insert(id, Participant{id, label.value_or(id), actor, Participant::Kind::participant});
            m_order.append(id);
            return;
        }
        if (!label)
            return;
        *found = Participant{id, *label, found->isActor || actor, Participant::Kind::participant};
    }

    void readLine(QStringView line)
    {
        if (line == u"autonumber" || line.startsWith(u"autonumber ") || line.startsWith(u"autonumber\t")) {
            readNumbering(line);
            return;
        }
        if (DiagramText::startsWithKeyword(line, u"participant")
            || DiagramText::startsWithKeyword(line, u"actor")) {
            readDeclaration(line);
            return;
        }
        if (line.size() > 5 && line.first(5).compare(u"note ", Qt::CaseInsensitive) == 0) {
            readNote(line.sliced(5));
            return;
        }
        const QStringView word = firstWord(line);
        if (const auto kind = SequenceDiagram::Fragment::kindFromText(word)) {
            m_diagram.fragments.append({*kind, labelAfterFirstWord(line)});
            const qint64 index = m_diagram.fragments.size() - 1;
            m_fragmentStack.append(index);
            m_diagram.events.append(Event{Event::Open{index}});
            return;
        }
        if (word == u"else" || word == u"and" || word == u"option") {
            if (!m_fragmentStack.isEmpty())
                m_diagram.events.append(Event{Event::Divider{m_fragmentStack.last(), labelAfterFirstWord(line)}});
            return;
        }
        if (line == u"end") {
            if (m_box) {
                m_diagram.boxes.append(*m_box);
                m_box.reset();
            } else if (!m_fragmentStack.isEmpty()) {
                m_diagram.events.append(Event{Event::Close{m_fragmentStack.takeLast()}});
            }
            return;
        }
        if (word == u"create") {
            const QStringView rest = trim(line.sliced(word.size()));
            const bool actor = DiagramText::startsWithKeyword(rest, u"actor");
            if (actor || DiagramText::startsWithKeyword(rest, u"participant")) {
                const IdAndLabel named = splitAlias(rest.sliced(actor ? 5 : 11));
                declare(named.id, named.label, actor);
                if (!named.id.isEmpty())
                    m_diagram.events.append(Event{Event::Create{named.id}});
                return;
            }
        }
        if (const auto rest = afterKeyword(line, u"destroy"); rest && word == u"destroy") {
            if (!rest->isEmpty()) {
                declare(rest->toString(), std::nullopt, false);
                m_diagram.events.append(Event{Event::Destroy{rest->toString()}});
            }
            return;
        }
        if (const auto rest = afterKeyword(line, u"activate"); rest && word == u"activate") {
            if (!rest->isEmpty()) {
                declare(rest->toString(), std::nullopt, false);
                m_diagram.events.append(Event{Event::Activate{rest->toString()}});
            }
            return;
        }
        if (const auto rest = afterKeyword(line, u"deactivate"); rest && word == u"deactivate") {
            if (!rest->isEmpty())
                m_diagram.events.append(Event{Event::Deactivate{rest->toString()}});
            return;
        }
        if (word == u"box") {
            readBox(line);
            return;
        }
        readMessage(line);
    }

    void readNumbering(QStringView line)
    {
        const QList<QStringView> words = spaceWords(line);
        if (words.size() > 1 && words.at(1) == u"off") {
            m_counter = 0;
            return;
        }
        m_counter = words.size() > 1 ? integer(words.at(1)).value_or(1) : 1;
        m_step = words.size() > 2 ? integer(words.at(2)).value_or(1) : 1;
    }

    void readDeclaration(QStringView line)
    {
        const bool actor = line.startsWith(u"actor");
        std::optional<Participant::Kind> kind;
        if (actor)
            kind = Participant::Kind::actor;
        QStringView rest = trim(line.sliced(actor ? 5 : 11));
        if (const qsizetype at = rest.indexOf(u"@{"); at >= 0) {
            const QStringView block = rest.sliced(at + 2);
            if (const qsizetype type = block.indexOf(u"type"); type >= 0) {
                QStringView value = block.sliced(type + 4);
                auto strip = [](QChar c) {
                    return c == u' ' || c == u':' || c == u'"' || c == u'\'' || c == u'}';
                };
                while (!value.isEmpty() && strip(value.front()))
                    value = value.sliced(1);
                while (!value.isEmpty() && strip(value.back()))
                    value.chop(1);
                if (const auto given = Participant::kindFromText(value.toString().toLower()))
                    kind = given;
            }
            rest = trim(rest.first(at));
        }
        const IdAndLabel named = splitAlias(rest);
        // A keyword with no name after it declares nothing.
        if (named.id.isEmpty())
            return;
        declare(named.id, named.label, kind == Participant::Kind::actor);
        if (kind)
            m_kinds.insert(named.id, *kind);
        if (m_box)
            m_box->memberIDs.append(named.id);
    }

    void readNote(QStringView rest)
    {
        using Position = SequenceDiagram::Note::Position;
        std::optional<Position> position;
        QStringView targetsAndText;
        const std::pair<QStringView, Position> prefixes[] = {
            {u"right of ", Position::rightOf}, {u"left of ", Position::leftOf}, {u"over ", Position::over}};
        for (const auto &[prefix, value] : prefixes) {
            if (rest.startsWith(prefix, Qt::CaseInsensitive)) {
                position = value;
                targetsAndText = rest.sliced(prefix.size());
                break;
            }
        }
        if (!position)
            return;
        const qsizetype colon = targetsAndText.indexOf(u':');
        if (colon < 0)
            return;
        QList<QString> ids;
        for (QStringView piece : targetsAndText.first(colon).split(u',')) {
            piece = trim(piece);
            if (!piece.isEmpty())
                ids.append(piece.toString());
        }
        const QString text = trim(targetsAndText.sliced(colon + 1)).toString();
        if (ids.isEmpty() || text.isEmpty())
            return;
        for (const QString &id : std::as_const(ids))
            declare(id, std::nullopt, false);
        m_diagram.notes.append({*position, ids, text, qint64(m_diagram.messages.size())});
        m_diagram.events.append(Event{Event::Note{qint64(m_diagram.notes.size() - 1)}});
    }

    void readBox(QStringView line)
    {
        Box box;
        if (line.size() > 4) {
            const QStringView rest = line.sliced(4);
            const QList<QStringView> words = spaceWords(rest);
            QString label;
            if (!words.isEmpty() && isBoxColor(words.first())) {
                // "rgb(1, 2, 3)" is one colour although it holds spaces: it runs to the word
                // that closes its parenthesis (when one does).
                qsizetype colorEnd = 0;
                if (words.first().startsWith(u"rgb(") && !words.first().contains(u')')) {
                    for (qsizetype i = 1; i < words.size(); ++i) {
                        if (words.at(i).contains(u')')) {
                            colorEnd = i;
                            break;
                        }
                    }
                }
                QStringList others;
                for (qsizetype i = colorEnd + 1; i < words.size(); ++i)
                    others.append(words.at(i).toString());
                label = others.join(u' ');
            } else {
                label = rest.toString();
            }
            if (!label.isEmpty())
                box.label = label;
        }
        m_box = box;
    }

    void readMessage(QStringView line)
    {
        const Arrow *arrow = nullptr;
        qsizetype at = -1;
        for (qsizetype i = 0; i < line.size() && !arrow; ++i) {
            const QChar c = line.at(i);
            if (c != u'-' && c != u'<')
                continue;
            for (const Arrow &candidate : arrows) {
                if (line.sliced(i).startsWith(candidate.text)) {
                    arrow = &candidate;
                    at = i;
                    break;
                }
            }
        }
        if (!arrow)
            return;
        QStringView sender = trim(line.first(at));
        QStringView remainder = line.sliced(at + arrow->text.size());
        while (remainder.startsWith(u':'))
            remainder = remainder.sliced(1);
        const qsizetype colon = remainder.indexOf(u':');
        QStringView target = trim(colon < 0 ? remainder : remainder.first(colon));
        const QString text = colon < 0 ? QString() : trim(remainder.sliced(colon + 1)).toString();
        Message message;
        if (target.startsWith(u'+')) {
            message.activatesTarget = true;
            target = trim(target.sliced(1));
        } else if (target.startsWith(u'-')) {
            message.deactivatesSender = true;
            target = trim(target.sliced(1));
        }
        if (sender.endsWith(u'+') || sender.endsWith(u'-'))
            sender = trim(sender.chopped(1));
        if (sender.isEmpty() || target.isEmpty())
            return;
        if (m_counter >= 1) {
            message.number = m_counter;
            m_counter = saturatingAdd(m_counter, m_step);
        }
        message.from = sender.toString();
        message.to = target.toString();
        message.text = text;
        message.dashed = arrow->dashed;
        message.head = arrow->head;
        declare(message.from, std::nullopt, false);
        declare(message.to, std::nullopt, false);
        m_diagram.messages.append(message);
        m_diagram.events.append(Event{Event::Message{qint64(m_diagram.messages.size() - 1)}});
    }

    using Box = SequenceDiagram::Box;

    SequenceDiagram m_diagram;
    QHash<QString, Participant> m_table;
    QList<QString> m_order;
    QHash<QString, Participant::Kind> m_kinds;
    QList<qint64> m_fragmentStack;
    std::optional<Box> m_box;
    qint64 m_counter = 0;
    qint64 m_step = 1;
};

} // namespace

bool isBoxColor(QStringView word)
{
    static const QStringView names[] = {u"aqua", u"aliceblue", u"lightblue", u"lightgrey",
                                        u"lightgreen", u"lightyellow", u"mistyrose", u"lavender",
                                        u"beige", u"transparent"};
    if (word.startsWith(u"rgb(") || word.startsWith(u'#'))
        return true;
    for (QStringView name : names) {
        if (word.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<SequenceDiagram> parseSequenceDiagram(const QList<QString> &lines)
{
    return SequenceReader().read(lines);
}

std::optional<MermaidDiagram> sequenceGrammar(const GrammarInput &input)
{
    std::optional<SequenceDiagram> diagram = parseSequenceDiagram(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::sequence, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
