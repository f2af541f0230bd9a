#include "ZuvedovIdovev/terminal/canvas.h"

#include <QtCore/QStringList>

#include <algorithm>

namespace ZuvedovIdovev {

namespace {

QString scalarText(char32_t c)
{
    if (QChar::requiresSurrogates(c))
    {
        const QChar pair[2] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(c)));
}

const QString reset = QStringLiteral("\x1b[0m");

} // namespace

Canvas::Canvas(qsizetype cols, qsizetype rows, ASCIIColorMode colorMode)
    : m_cols(std::max<qsizetype>(cols, 1)), m_rows(std::max<qsizetype>(rows, 1)), m_colorMode(colorMode)
{
    const qsizetype cells = m_cols * m_rows;
    mask.fill(0, cells);
    glyph.fill(QString(), cells);
    reserved.fill(false, cells);
    fg.fill(std::nullopt, cells);
}

void Canvas::setColor(qsizetype row, qsizetype col, std::optional<ANSIColor> color)
{
    if (color && inside(row, col))
        fg[index(row, col)] = color;
}

void Canvas::put(qsizetype row, qsizetype col, const QString &c, std::optional<ANSIColor> color)
{
    if (!inside(row, col))
        return;
    glyph[index(row, col)] = c.isEmpty() ? u" "_qs : c;
    setColor(row, col, color);
}

void Canvas::put(qsizetype row, qsizetype col, char32_t c, std::optional<ANSIColor> color)
{
    put(row, col, scalarText(c), color);
}

void Canvas::addMask(qsizetype row, qsizetype col, quint8 bits)
{
    if (inside(row, col))
        mask[index(row, col)] |= bits;
}

QChar Canvas::boxCharacter(quint8 bits)
{
    switch (bits & 15) {
    case 0:
        return QChar(u' ');
    case 1:
    case 2:
    case 3:
        return QChar(u'\u2502');
    case 4:
    case 8:
    case 12:
        return QChar(u'\u2500');
    case 5:
        return QChar(u'\u2518');
    case 6:
        return QChar(u'\u2510');
    case 7:
        return QChar(u'\u2524');
    case 9:
        return QChar(u'\u2514');
    case 10:
        return QChar(u'\u250C');
    case 11:
        return QChar(u'\u251C');
    case 13:
        return QChar(u'\u2534');
    case 14:
        return QChar(u'\u252C');
    default:
        return QChar(u'\u253C');
    }
}

QString Canvas::render() const
{
    QStringList lines;
    lines.reserve(m_rows);
    const bool colored = m_colorMode == ASCIIColorMode::truecolor;
    for (qsizetype row = 0; row < m_rows; ++row) {
        auto character = [&](qsizetype col) {
            const qsizetype i = index(row, col);
            if (!glyph[i].isNull())
                return glyph[i];
            return QString(boxCharacter(mask[i]));
        };
        auto blank = [&](qsizetype col) {
            const qsizetype i = index(row, col);
            if (!glyph[i].isNull())
                return glyph[i] == u" "_qs;
            return (mask[i] & 15) == 0;
        };
        qsizetype last = -1;
        for (qsizetype col = m_cols - 1; col >= 0; --col)
            if (!blank(col)) {
                last = col;
                break;
            }
        QString line;
        if (last >= 0) {
            line.reserve((last + 1) * (colored ? 4 : 1));
            std::optional<ANSIColor> current;
            for (qsizetype col = 0; col <= last; ++col) {
                const auto &color = fg[index(row, col)];
                if (colored) {
                    if (blank(col) || !color) {
                        if (current) {
                            line += reset;
                            current.reset();
                        }
                    } else if (!current || *current != *color) {
                        line += QStringLiteral("\x1b[38;2;%1;%2;%3m").arg(color->r).arg(color->g).arg(color->b);
                        current = color;
                    }
                }
                line += character(col);
            }
            if (current)
                line += reset;
        }
        lines.append(line);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

} // namespace ZuvedovIdovev
