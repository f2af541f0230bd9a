#include "ZuvedovIdovev/terminal/asciirenderer.h"

#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/scene/diagramscene.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "ZuvedovIdovev/terminal/canvas.h"
#include "ZuvedovIdovev/text/diagramnumbers.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>
#include <QtCore/QTextBoundaryFinder>

#include <algorithm>

namespace ZuvedovIdovev {

namespace {

using Shape = Flowchart::NodeShape;

constexpr qsizetype maxCells = 400;

QStringList graphemes(QStringView text)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        out.append(text.mid(start, end - start).toString());
        start = end;
    }
    return out;
}

// The cell of a coordinate, or none when it is not finite or does not fit an integer.
std::optional<qint64> cell(double value, double unit) { return DiagramNumbers::rounded(value / unit); }

struct CellRect
{
    qint64 left, right, top, bottom;
};

std::optional<CellRect> cellRect(const QRectF &frame)
{
    const QRectF r = frame.normalized();
    const auto left = cell(r.left(), ASCIIMetrics::cw);
    const auto right = cell(r.right(), ASCIIMetrics::cw);
    const auto top = cell(r.top(), ASCIIMetrics::ch);
    const auto bottom = cell(r.bottom(), ASCIIMetrics::ch);
    if (!left || !right || !top || !bottom)
        return std::nullopt;
    return CellRect{*left, *right, *top, *bottom};
}

struct Painter
{
    Canvas &canvas;
    ANSIColor line;
    // Cells drawn as part of a box outline: an edge label's gap never opens one.
    QList<bool> outline;

    Painter(Canvas &canvas, ANSIColor line)
        : canvas(canvas), line(line), outline(canvas.cols() * canvas.rows(), false)
    {
    }

    qint64 firstCol(qint64 from) const { return std::max<qint64>(from, 0); }
    qint64 lastCol(qint64 to) const { return std::min<qint64>(to, canvas.cols() - 1); }
    qint64 firstRow(qint64 from) const { return std::max<qint64>(from, 0); }
    qint64 lastRow(qint64 to) const { return std::min<qint64>(to, canvas.rows() - 1); }

    void outlineCell(qint64 row, qint64 col, quint8 bits, ANSIColor color)
    {
        if (!canvas.inside(row, col))
            return;
        canvas.addMask(row, col, bits);
        canvas.setColor(row, col, color);
        outline[canvas.index(row, col)] = true;
    }

    void decorate(const CellRect &r, Shape shape, ANSIColor color)
    {
        auto corners = [&](char32_t tl, char32_t tr, char32_t bl, char32_t br) {
            canvas.put(r.top, r.left, tl, color);
            canvas.put(r.top, r.right, tr, color);
            canvas.put(r.bottom, r.left, bl, color);
            canvas.put(r.bottom, r.right, br, color);
        };
        auto sides = [&](char32_t leftGlyph, std::optional<char32_t> rightGlyph) {
            for (qint64 row = firstRow(r.top + 1); row <= lastRow(r.bottom - 1); ++row) {
                canvas.put(row, r.left, leftGlyph, color);
                if (rightGlyph)
                    canvas.put(row, r.right, *rightGlyph, color);
            }
        };
        auto edges = [&](char32_t glyph) {
            for (qint64 col = firstCol(r.left + 1); col <= lastCol(r.right - 1); ++col) {
                canvas.put(r.top, col, glyph, color);
                canvas.put(r.bottom, col, glyph, color);
            }
        };
        switch (shape) {
        case Shape::rectangle:
        case Shape::stateStart:
        case Shape::stateEnd:
            break;
        case Shape::rounded:
            corners(U'╭', U'╮', U'╰', U'╯');
            break;
        case Shape::stadium:
            corners(U'╭', U'╮', U'╰', U'╯');
            sides(U'(', U')');
            break;
        case Shape::diamond:
            corners(U'╱', U'╲', U'╲', U'╱');
            break;
        case Shape::circle:
            corners(U'◜', U'◝', U'◟', U'◞');
            sides(U'(', U')');
            break;
        case Shape::cylinder:
            corners(U'╒', U'╕', U'╘', U'╛');
            edges(U'═');
            break;
        case Shape::hexagon:
            corners(U'╲', U'╱', U'╱', U'╲');
            break;
        case Shape::subroutine:
            sides(U'║', U'║');
            break;
        case Shape::doubleCircle:
            corners(U'◜', U'◝', U'◟', U'◞');
            sides(U'(', U')');
            edges(U'═');
            break;
        case Shape::parallelogram:
            corners(U'╱', U'╱', U'╱', U'╱');
            break;
        case Shape::parallelogramAlt:
            corners(U'╲', U'╲', U'╲', U'╲');
            break;
        case Shape::trapezoid:
            corners(U'╱', U'╲', U'╱', U'╲');
            break;
        case Shape::trapezoidAlt:
            corners(U'╲', U'╱', U'╲', U'╱');
            break;
        case Shape::asymmetric:
            sides(U'>', std::nullopt);
            break;
        }
    }

    void drawNode(const QRectF &frame, const QString &text, Shape shape, bool isNode, ANSIColor color)
    {
        const auto r = cellRect(frame);
        if (!r || r->left >= r->right || r->top >= r->bottom)
            return;
        if (isNode)
            for (qint64 row = firstRow(r->top); row <= lastRow(r->bottom); ++row)
                for (qint64 col = firstCol(r->left); col <= lastCol(r->right); ++col)
                    canvas.reserved[canvas.index(row, col)] = true;
        for (qint64 col = firstCol(r->left + 1); col <= lastCol(r->right - 1); ++col) {
            outlineCell(r->top, col, Canvas::left | Canvas::right, color);
            outlineCell(r->bottom, col, Canvas::left | Canvas::right, color);
        }
        for (qint64 row = firstRow(r->top + 1); row <= lastRow(r->bottom - 1); ++row) {
            outlineCell(row, r->left, Canvas::up | Canvas::down, color);
            outlineCell(row, r->right, Canvas::up | Canvas::down, color);
        }
        outlineCell(r->top, r->left, Canvas::down | Canvas::right, color);
        outlineCell(r->top, r->right, Canvas::down | Canvas::left, color);
        outlineCell(r->bottom, r->left, Canvas::up | Canvas::right, color);
        outlineCell(r->bottom, r->right, Canvas::up | Canvas::left, color);
        decorate(*r, shape, color);
        if (!isNode)
            return;
        const qint64 w = r->right - r->left - 1;
        if (w < 1)
            return;
        const QStringList lines = text.split(u'\n');
        const qint64 n = std::min<qint64>(std::max<qint64>(r->bottom - r->top - 1, 1), lines.size());
        const qint64 firstLine = (r->top + r->bottom) / 2 - (n - 1) / 2;
        const qint64 centre = (r->left + r->right) / 2;
        for (qint64 i = 0; i < n; ++i) {
            QStringList chars = graphemes(lines[i]);
            if (chars.size() > w) {
                if (w == 1) {
                    chars = chars.mid(0, 1);
                } else {
                    chars = chars.mid(0, w - 1);
                    chars.append(u"…"_qs);
                }
            }
            const qint64 k = chars.size();
            const qint64 start = centre - k / 2;
            for (qint64 j = 0; j < k; ++j)
                canvas.put(firstLine + i, start + j, chars[j], color);
        }
    }

    bool open(qint64 row, qint64 col) const
    {
        return canvas.inside(row, col) && !canvas.reserved[canvas.index(row, col)];
    }

    void drawEdge(const QList<QPointF> &points)
    {
        // Cells far outside the canvas are pulled to its border ring: the part of the route that
        // shows is the same, and stepping stays bounded by the canvas size.
        const qint64 cols = canvas.cols();
        const qint64 rows = canvas.rows();
        QList<std::pair<qint64, qint64>> cells; // (row, col)
        for (const QPointF &p : points) {
            const auto col = cell(p.x(), ASCIIMetrics::cw);
            const auto row = cell(p.y(), ASCIIMetrics::ch);
            if (!col || !row)
                return; // a route with a point that is not finite is not drawn
            cells.append({std::clamp<qint64>(*row, -1, rows), std::clamp<qint64>(*col, -1, cols)});
        }
        if (cells.size() < 2)
            return;
        QList<std::pair<qint64, qint64>> path{cells.first()};
        for (qsizetype i = 1; i < cells.size(); ++i) {
            auto [row, col] = path.last();
            const auto [toRow, toCol] = cells[i];
            while (col != toCol) {
                col += col < toCol ? 1 : -1;
                path.append({row, col});
            }
            while (row != toRow) {
                row += row < toRow ? 1 : -1;
                path.append({row, col});
            }
        }
        path.erase(std::unique(path.begin(), path.end()), path.end());
        if (path.size() < 2)
            return;
        auto mark = [&](const std::pair<qint64, qint64> &at, quint8 bit) {
            if (!open(at.first, at.second))
                return;
            canvas.addMask(at.first, at.second, bit);
            canvas.setColor(at.first, at.second, line);
        };
        for (qsizetype i = 0; i + 1 < path.size(); ++i) {
            const auto a = path[i];
            const auto b = path[i + 1];
            if (b.second > a.second) {
                mark(a, Canvas::right);
                mark(b, Canvas::left);
            } else if (b.second < a.second) {
                mark(a, Canvas::left);
                mark(b, Canvas::right);
            } else if (b.first > a.first) {
                mark(a, Canvas::down);
                mark(b, Canvas::up);
            } else {
                mark(a, Canvas::up);
                mark(b, Canvas::down);
            }
        }
        for (qsizetype i = path.size() - 1; i >= 1; --i) {
            const auto at = path[i];
            if (!open(at.first, at.second))
                continue;
            const auto before = path[i - 1];
            char32_t head = U'▲';
            if (before.second < at.second)
                head = U'▶';
            else if (before.second > at.second)
                head = U'◀';
            else if (before.first < at.first)
                head = U'▼';
            canvas.put(at.first, at.second, head, MermaidPalette::coral);
            canvas.fg[canvas.index(at.first, at.second)] = MermaidPalette::coral;
            return;
        }
    }

    struct Placement
    {
        qint64 row, first, last;
    };

    std::optional<Placement> placeLabel(const QString &text, const QPointF &centre, ANSIColor color)
    {
        const QString firstLine = text.section(u'\n', 0, 0);
        if (firstLine.isEmpty())
            return std::nullopt;
        const auto row = cell(centre.y(), ASCIIMetrics::ch);
        const auto col = cell(centre.x(), ASCIIMetrics::cw);
        if (!row || !col)
            return std::nullopt;
        const QStringList chars = graphemes(firstLine);
        const qint64 k = chars.size();
        // Beyond this range the label cannot touch the canvas; the range keeps sums in 64 bits.
        if (*col < -k - 1 || *col > canvas.cols() + k + 1)
            return std::nullopt;
        const qint64 first = *col - k / 2;
        for (qint64 j = 0; j < k; ++j)
            canvas.put(*row, first + j, chars[j], color);
        return Placement{*row, first, first + k - 1};
    }

    void openGap(qint64 row, qint64 col)
    {
        if (!canvas.inside(row, col))
            return;
        const qsizetype i = canvas.index(row, col);
        if (!canvas.glyph[i].isNull() || outline[i])
            return;
        canvas.mask[i] = 0;
        canvas.fg[i] = std::nullopt;
    }
};

// Columns or rows for an extent in points: one more than its last cell, at most 400.
qsizetype canvasCells(double extent, double unit, bool &clipped)
{
    const auto last = cell(extent, unit);
    if (!last) {
        if (extent > 0) {
            clipped = true;
            return maxCells;
        }
        return 1;
    }
    if (*last + 1 > maxCells) {
        clipped = true;
        return maxCells;
    }
    return std::max<qint64>(*last + 1, 1);
}

ASCIIRenderer::Drawing drawScene(const DiagramScene &scene, const QHash<QString, QString> &labels,
                                 const QHash<QString, Shape> &shapes, ASCIIColorMode mode,
                                 TerminalBackground background)
{
    ASCIIRenderer::Drawing drawing;
    Canvas canvas(canvasCells(scene.size.width(), ASCIIMetrics::cw, drawing.clipped),
                  canvasCells(scene.size.height(), ASCIIMetrics::ch, drawing.clipped), mode);
    const ANSIColor lineColor =
        background == TerminalBackground::dark ? MermaidPalette::brightTeal : MermaidPalette::deepTeal;
    Painter painter(canvas, lineColor);
    for (const DiagramScene::Node &node : scene.nodes) {
        if (node.isContainer) {
            painter.drawNode(node.frame, QString(), Shape::rectangle, false, lineColor);
            continue;
        }
        const Shape shape = shapes.value(node.id, Shape::rectangle);
        const QString text = labels.value(node.id, node.id);
        painter.drawNode(node.frame, text, shape, true,
                         shape == Shape::diamond ? MermaidPalette::lavender : MermaidPalette::seafoam);
    }
    for (const DiagramScene::Edge &edge : scene.edges)
        painter.drawEdge(edge.polyline);
    for (const DiagramScene::Label &label : scene.labels) {
        const auto placed = painter.placeLabel(label.text, label.frame.center(), MermaidPalette::coral);
        if (placed && label.anchorEdge) {
            painter.openGap(placed->row, placed->first - 1);
            painter.openGap(placed->row, placed->last + 1);
        }
    }
    drawing.text = canvas.render();
    return drawing;
}

} // namespace

QSizeF ASCIIMetrics::measure(const QString &text, double)
{
    const qsizetype lines = text.isEmpty() ? 1 : text.count(u'\n') + 1;
    return {double(std::max<qsizetype>(ASCIIRenderer::maxLineLength(text), 1)) * cw,
            double(std::max<qsizetype>(lines, 1)) * ch};
}

qsizetype ASCIIRenderer::maxLineLength(const QString &text)
{
    qsizetype longest = 0;
    for (QStringView line : QStringView(text).split(u'\n'))
        longest = std::max(longest, DiagramText::characterCount(line));
    return longest;
}

ASCIIRenderer::Drawing ASCIIRenderer::drawFlowchart(const Flowchart &flowchart, ASCIIColorMode color,
                                                    TerminalBackground background)
{
    const FlowchartLayout layout =
        DiagramLayoutEngine::layoutFlowchart(flowchart, &ASCIIMetrics::measure, DiagramSpacing());
    const DiagramScene scene = DiagramScene::fromFlowchartLayoutFixedWidth(layout);
    QHash<QString, QString> labels;
    QHash<QString, Shape> shapes;
    for (const auto &node : layout.nodes) {
        if (!node.label.isEmpty())
            labels.insert(node.id, node.label);
        shapes.insert(node.id, node.shape);
    }
    return drawScene(scene, labels, shapes, color, background);
}

QString ASCIIRenderer::asciiRenderFlowchart(const Flowchart &flowchart, ASCIIColorMode color,
                                            TerminalBackground background, bool *clipped)
{
    Drawing drawing = drawFlowchart(flowchart, color, background);
    if (clipped)
        *clipped = drawing.clipped;
    return std::move(drawing.text);
}

std::optional<QString> ASCIIRenderer::asciiRenderFlowchart(QStringView source, ASCIIColorMode color,
                                                           TerminalBackground background, bool *clipped)
{
    if (DiagramText::characterCount(source) > MermaidParser::maxTextSize)
        return std::nullopt;
    const auto diagram = MermaidParser::parse(source);
    if (!diagram || diagram->kind() != MermaidDiagram::Kind::flowchart)
        return std::nullopt;
    const Flowchart *flowchart = diagram->model<Flowchart>();
    if (!flowchart)
        return std::nullopt;
    return asciiRenderFlowchart(*flowchart, color, background, clipped);
}

} // namespace ZuvedovIdovev
