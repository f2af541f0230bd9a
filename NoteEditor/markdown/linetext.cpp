#include "NoteEditor/markdown/linetext.h"

#include "NoteEditor/markdown/inlinemarkdown.h"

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

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case 0x0B:
    case 0x0C:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString protectEdges(const QString &written, bool trailingToo)
{
    if (written.isEmpty())
        return written;
    QString lead;
    QString rest = written;
    if (written[0].isSpace()) {
        lead = entity(written[0]);
        rest = written.mid(1);
    } else if (written.startsWith(u"&#")) {
        lead = QStringLiteral("\\");
    }
    if (trailingToo && !rest.isEmpty()) {
        if (rest.back().isSpace()) {
            const QChar last = rest.back();
            rest.chop(1);
            rest += entity(last);
        } else {
            const qsizetype amp = trailingEntityStart(rest);
            const QString whole = lead + rest;
            if (amp >= 0 && !escapedAt(whole, lead.size() + amp))
                rest.insert(amp, u'\\');
        }
    }
    return lead + rest;
}

AttributedText readInline(QStringView raw, bool trailingToo)
{
    QString leading;
    QString trailing;
    QStringView middle = raw;
    if (const qsizetype length = entityLength(middle, 0)) {
        if (auto c = entityCharacter(middle.first(length))) {
            leading = *c;
            middle = middle.mid(length);
        }
    }
    if (trailingToo) {
        const qsizetype amp = trailingEntityStart(middle);
        if (amp >= 0 && !escapedAt(middle, amp)) {
            if (auto c = entityCharacter(middle.mid(amp))) {
                trailing = *c;
                middle = middle.first(amp);
            }
        }
    }
    AttributedText text(leading);
    InlineMarkdown::parse(middle, text);
    text.append(trailing);
    return text;
}

} // namespace NoteEditor::LineText
