#include "NoteEditor/markdown/linetext.h"

#include "NoteEditor/markdown/inlineparser.h"

namespace NoteEditor::LineText {

namespace {

QString entity(QChar c)
{
    return QStringLiteral("&#") + QString::number(c.unicode()) + u';';
}

// Length of a "&#digits;" that stands at `pos`, or 0.
qsizetype entityLength(QStringView text, qsizetype pos)
{
    if (text.mid(pos, 2) != u"&#")
        return 0;
    qsizetype p = pos + 2;
    while (p < text.size() && p - pos < 9 && text[p] >= u'0' && text[p] <= u'9')
        ++p;
    if (p == pos + 2 || p >= text.size() || text[p] != u';')
        return 0;
    return p + 1 - pos;
}

// The white-space character an entity stands for, or none.
std::optional<QChar> entityCharacter(QStringView entityText)
{
    bool ok = false;
    const uint code = entityText.mid(2, entityText.size() - 3).toUInt(&ok);
    if (!ok || code > 0xFFFF || !QChar(char16_t(code)).isSpace())
        return std::nullopt;
    return QChar(char16_t(code));
}

// The start of an entity that ends `text`, or -1.
qsizetype trailingEntityStart(QStringView text)
{
    if (!text.endsWith(u';'))
        return -1;
    const qsizetype amp = text.lastIndexOf(u'&');
    if (amp < 0 || entityLength(text, amp) != text.size() - amp)
        return -1;
    return amp;
}

bool escapedAt(QStringView text, qsizetype pos)
{
    qsizetype slashes = 0;
    while (pos - 1 - slashes >= 0 && text[pos - 1 - slashes] == u'\\')
        ++slashes;
    return slashes % 2 == 1;
}

} // namespace

QString protectEdges(const QString &written, bool trailingToo)
{
    QString out = written;
    protectEdgesFrom(out, 0, trailingToo);
    return out;
}

void protectEdgesFrom(QString &output, qsizetype start, bool trailingToo)
{
    if (start >= output.size())
        return;
    qsizetype restStart = start;
    if (output[start].isSpace()) {
        const QString mark = entity(output[start]);
        output.replace(start, 1, mark);
        restStart = start + mark.size();
    } else if (QStringView(output).mid(start).startsWith(u"&#")) {
        output.insert(start, u'\\');
        restStart = start + 1;
    }
    if (!trailingToo || restStart >= output.size())
        return;
    if (output.back().isSpace()) {
        const QChar last = output.back();
        output.chop(1);
        output += entity(last);
        return;
    }
    const qsizetype amp = trailingEntityStart(QStringView(output).mid(restStart));
    if (amp >= 0 && !escapedAt(QStringView(output).mid(start), restStart - start + amp))
        output.insert(restStart + amp, u'\\');
}

AttributedText readInline(QStringView raw, bool trailingToo)
{
    InlineParser parser;
    AttributedText text;
    readInline(raw, trailingToo, parser, text);
    return text;
}

void readInline(QStringView raw, bool trailingToo, InlineParser &parser, AttributedText &target)
{
    QStringView middle = raw;
    std::optional<QChar> leading;
    std::optional<QChar> trailing;
    if (const qsizetype length = entityLength(middle, 0)) {
        if ((leading = entityCharacter(middle.first(length))))
            middle = middle.mid(length);
    }
    if (trailingToo) {
        const qsizetype amp = trailingEntityStart(middle);
        if (amp >= 0 && !escapedAt(middle, amp)) {
            if ((trailing = entityCharacter(middle.mid(amp))))
                middle = middle.first(amp);
        }
    }
    if (leading)
        target.append(QStringView(&*leading, 1));
    parser.parse(middle, target);
    if (trailing)
        target.append(QStringView(&*trailing, 1));
}

} // namespace NoteEditor::LineText
