#pragma once

#include "ZuvedovIdovev/terminal/ansicolor.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A fixed grid of character cells for terminal drawings. Box lines are kept as direction bits
// per cell so that lines meeting in a cell merge into the right junction character; explicit
// glyphs (corners, arrowheads, text) win over the bits. Owned by the one call that draws on it.
class Canvas
{
public:
    enum Direction : quint8 { up = 1, down = 2, left = 4, right = 8 };

    // Sizes below 1 become 1. Size the grid with the overflow-safe helpers of the caller: the
    // arrays hold cols × rows cells.
    Canvas(qsizetype cols, qsizetype rows, ASCIIColorMode colorMode);

    qsizetype cols() const { return m_cols; }
    qsizetype rows() const { return m_rows; }
    ASCIIColorMode colorMode() const { return m_colorMode; }

    bool inside(qsizetype row, qsizetype col) const
    {
        return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
    }
    qsizetype index(qsizetype row, qsizetype col) const { return row * m_cols + col; }

    // An absent colour or an outside cell changes nothing; a colour is never cleared this way.
    void setColor(qsizetype row, qsizetype col, std::optional<ANSIColor> color);
    // A glyph is one user-perceived character, possibly of several code points.
    void put(qsizetype row, qsizetype col, const QString &glyph, std::optional<ANSIColor> color);
    void put(qsizetype row, qsizetype col, char32_t glyph, std::optional<ANSIColor> color);
    // ORs direction bits into an inside cell.
    void addMask(qsizetype row, qsizetype col, quint8 bits);

    // Row by row; each line stops at its last non-space character, trailing empty lines are
    // dropped, lines are joined by single line feeds without one at the end.
    QString render() const;

    // The raw per-cell state, row-major; writers check `inside` first.
    QList<quint8> mask;
    QList<QString> glyph; // a null string: no glyph
    QList<bool> reserved;
    QList<std::optional<ANSIColor>> fg;

    // The box-drawing character of a direction mask; a space for 0.
    static QChar boxCharacter(quint8 mask);

private:
    qsizetype m_cols;
    qsizetype m_rows;
    ASCIIColorMode m_colorMode;
};

} // namespace ZuvedovIdovev
