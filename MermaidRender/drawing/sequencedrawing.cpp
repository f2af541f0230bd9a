// The sequence diagram drawn from its layout: box bands, fragments, lifelines, activation bars,
// participant symbols, autonumber badges, notes and messages with their heads.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/sequencelayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <numbers>

namespace MermaidRender {

using ZuvedovIdovev::SequenceLayout;
using namespace kit;

namespace {

void drawIcon(QPainter &painter, const QString &kind, double cx, double t, const DiagramTheme &theme,
              const QColor &fillColor, const QColor &strokeColor)
{
    const double w = 1.2;
    const auto line = [](QPointF a, QPointF b) { return polyline({a, b}); };
    if (kind == u"database") {
        fill(painter, rectPath(QRectF(cx - 11, t + 6, 22, 12)), fillColor);
        stroke(painter, ellipsePath(QRectF(cx - 11, t, 22, 7)), strokeColor, w);
        QPainterPath sides = line({cx - 11, t + 3.5}, {cx - 11, t + 21});
        sides.addPath(line({cx + 11, t + 3.5}, {cx + 11, t + 21}));
        stroke(painter, sides, strokeColor, w);
        stroke(painter, ellipsePath(QRectF(cx - 11, t + 17, 22, 7)), strokeColor, w);
    } else if (kind == u"queue") {
        stroke(painter, ellipsePath(QRectF(cx + 8, t + 4, 8, 16)), strokeColor, w);
        QPainterPath sides = line({cx - 12, t + 4}, {cx + 12, t + 4});
        sides.addPath(line({cx - 12, t + 20}, {cx + 12, t + 20}));
        stroke(painter, sides, strokeColor, w);
        fillAndStroke(painter, ellipsePath(QRectF(cx - 16, t + 4, 8, 16)), fillColor, strokeColor, w);
    } else if (kind == u"collections") {
        fillAndStroke(painter, rectPath(QRectF(cx - 8, t + 2, 18, 14)), fillColor, strokeColor, w);
        fillAndStroke(painter, rectPath(QRectF(cx - 12, t + 7, 18, 14)), theme.canvas(), strokeColor, w);
    } else if (kind == u"boundary") {
        stroke(painter, ellipsePath(QRectF(cx - 8, t + 3, 18, 18)), strokeColor, w);
        QPainterPath bar = line({cx - 14, t + 3}, {cx - 14, t + 21});
        bar.addPath(line({cx - 14, t + 12}, {cx - 8, t + 12}));
        stroke(painter, bar, strokeColor, w);
    } else if (kind == u"control") {
        stroke(painter, ellipsePath(QRectF(cx - 9, t + 3, 18, 18)), strokeColor, w);
        stroke(painter, polyline({{cx - 2, t}, {cx + 3, t + 3}, {cx - 2, t + 6}}), strokeColor, w);
    } else if (kind == u"entity") {
        fillAndStroke(painter, ellipsePath(QRectF(cx - 9, t + 2, 18, 18)), fillColor, strokeColor, w);
        stroke(painter, line({cx - 11, t + 22}, {cx + 11, t + 22}), strokeColor, w);
    }
}

void drawCross(QPainter &painter, const QPointF &c, double half, const QColor &color, double width)
{
    QPainterPath cross = polyline({c + QPointF(-half, -half), c + QPointF(half, half)});
    cross.addPath(polyline({c + QPointF(-half, half), c + QPointF(half, -half)}));
    stroke(painter, cross, color, width);
}

} // namespace

void DiagramRenderer::drawSequence(const SequenceLayout &layout, const DiagramTheme &theme,
                                   QPainter &painter)
{
    using Head = ZuvedovIdovev::SequenceDiagram::Message::ArrowHead;
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double m = std::max(t, 1.0);
    const QColor ink35 = withAlpha(theme.ink(), 0.35);
    const QColor ink18 = withAlpha(theme.ink(), 0.18);
    const double labelGap = 10 * m;
    const double labelLine = std::max(12 * m, textSize(QStringLiteral("Mg"), 10.5).height() - 1);
    const double noteLine = 13 * m;

    // 1. Box bands.
    for (const auto &band : layout.boxBands) {
        fill(painter, rectPath(band.rect), withAlpha(theme.categoricalColor(band.colorIndex), 0.08));
        stroke(painter, rectPath(band.rect), theme.hairline(), 1);
        if (band.label)
            drawText(*band.label, theme.tertiaryTextColor(), painter, band.rect.center().x(),
                     band.rect.top() + 9 * m, 9, semibold);
    }

    // 2. Fragments. Divider plates leave every fragment's outline showing.
    QList<QPainterPath> outlines;
    for (const auto &frame : layout.frames)
        if (frame.kind != u"rect")
            outlines.append(rectPath(frame.rect));
    for (const auto &frame : layout.frames) {
        const QRectF &r = frame.rect;
        if (frame.kind == u"rect") {
            fill(painter, rectPath(r), withAlpha(theme.accent(), 0.06));
            continue;
        }
        stroke(painter, rectPath(r), ink18, 1);
        const double w = measure(frame.kind, 9 * t, regular).width();
        const QRectF tab(r.topLeft(), QSizeF(w + 14, 15 * m));
        fill(painter,
             polyline({tab.topLeft(), tab.topRight(), {tab.right() - 5, tab.bottom()}, tab.bottomLeft()}, true),
             withAlpha(theme.hairline(), 0.14));
        drawText(frame.kind, theme.secondaryTextColor(), painter, tab.left() + w / 2 + 5,
                 tab.center().y(), 9, semibold);
        if (frame.label && !frame.label->isEmpty()) {
            const QString text = u'[' + *frame.label + u']';
            const double w2 = measure(text, 9 * t, regular).width();
            drawText(text, theme.tertiaryTextColor(), painter, tab.right() + 6 + w2 / 2,
                     tab.center().y(), 9, regular);
        }
        for (const auto &divider : frame.dividers) {
            strokeDashed(painter, polyline({{r.left(), divider.y}, {r.right(), divider.y}}), ink18, 1, 4, 3);
            if (!divider.label || divider.label->isEmpty())
                continue;
            const QString text = u'[' + *divider.label + u']';
            const double w3 = measure(text, 9 * t, regular).width();
            fill(painter, labelPlate(QRectF(r.center().x() - w3 / 2 - 3, divider.y - 7, w3 + 6, 14), outlines),
                 theme.canvas());
            drawText(text, theme.tertiaryTextColor(), painter, r.center().x(), divider.y, 9, regular);
        }
    }

    // 3. Lifelines.
    for (const auto &head : layout.heads) {
        const double end = head.lifelineEndY.value_or(layout.lifelineBottom);
        const double x = head.frame.center().x();
        strokeDashed(painter, polyline({{x, head.frame.bottom()}, {x, end}}), ink18, 1, 3, 3);
        if (head.showsDestroyCross)
            drawCross(painter, QPointF(x, end), 6, withAlpha(theme.ink(), 0.7), 1.6);
    }

    // 4. Activation bars.
    for (const auto &bar : layout.bars) {
        const QRectF r(bar.x - 4 + 4 * bar.depth, bar.top, 8, std::max(6.0, bar.bottom - bar.top));
        fillAndStroke(painter, rectPath(r, 2), withAlpha(theme.accent(), 0.14), ink35, 1);
    }

    // 5. Participant symbols and names.
    for (const auto &head : layout.heads) {
        const QRectF &f = head.frame;
        const double cx = f.center().x();
        if (head.isActor) {
            const double top = f.top();
            QPainterPath figure = ellipsePath(QRectF(cx - 4, top, 8, 8));
            figure.addPath(polyline({{cx, top + 8}, {cx, top + 17}}));
            figure.addPath(polyline({{cx - 6, top + 11}, {cx + 6, top + 11}}));
            figure.addPath(polyline({{cx - 5, top + 24}, {cx, top + 17}, {cx + 5, top + 24}}));
            stroke(painter, figure, withAlpha(theme.ink(), 0.75), 1.4);
        } else if (head.kind == u"participant") {
            fillAndStroke(painter, rectPath(f, 6), withAlpha(theme.accent(), 0.06), ink35, 1);
            drawText(head.label, theme.ink(), painter, cx, f.center().y(), 12, medium);
            continue;
        } else {
            drawIcon(painter, head.kind, cx, f.top() + 2, theme, withAlpha(theme.accent(), 0.1), ink35);
        }
        drawText(head.label, theme.ink(), painter, cx, f.bottom() + 7 * m, 10.5, medium);
    }

    // 6. Autonumber badges.
    for (const auto &arrow : layout.arrows) {
        if (!arrow.number)
            continue;
        const QString text = QString::number(*arrow.number);
        const double w = measure(text, 8 * t, regular).width();
        const double left = arrow.toX >= arrow.fromX ? arrow.fromX + 4 : arrow.fromX - 4 - (w + 8);
        const QRectF badge(left, arrow.y - 17, w + 8, 12);
        fill(painter, rectPath(badge, 5), withAlpha(theme.accent(), 0.85));
        drawText(text, theme.canvas(), painter, badge.center().x(), badge.center().y(), 8, semibold);
    }

    // 7. Notes.
    const QColor note = theme.categoricalColor(2);
    for (const auto &box : layout.notes) {
        fillAndStroke(painter, rectPath(box.frame, 3), withAlpha(note, 0.18), note, 1);
        const QStringList lines = brLines(box.text);
        const qsizetype k = lines.size();
        for (qsizetype i = 0; i < k; ++i)
            drawText(lines[i], theme.ink(), painter, box.frame.center().x(),
                     box.frame.center().y() - (k - 1) * noteLine / 2 + i * noteLine, 10.5, regular);
    }

    // 8. Messages.
    const auto headAt = [&](Head head, const QPointF &tip, double a) {
        switch (head) {
        case Head::none:
            break;
        case Head::filled:
        case Head::both:
            filledHead(painter, tip, a, theme.canvas(), ink35);
            break;
        case Head::open:
            stroke(painter,
                   polyline({tip - 9 * QPointF(std::cos(a - 0.5), std::sin(a - 0.5)), tip,
                             tip - 9 * QPointF(std::cos(a + 0.5), std::sin(a + 0.5))}),
                   ink35, 1.4);
            break;
        case Head::cross: {
            const bool rightward = std::cos(a) > 0;
            drawCross(painter, QPointF(tip.x() + (rightward ? -3 : 3), tip.y()), 4.5, ink35, 1.6);
            break;
        }
        }
    };
    const auto direction = [](double from, double to) { return to >= from ? 0.0 : std::numbers::pi; };
    for (const auto &arrow : layout.arrows) {
        const double y = arrow.y;
        if (arrow.isSelfMessage) {
            stroke(painter,
                   polyline({{arrow.fromX, y}, {arrow.toX, y}, {arrow.toX, y + 12}, {arrow.fromX, y + 12}}),
                   ink35, 1, arrow.dashed);
            headAt(arrow.head, QPointF(arrow.fromX, y + 12), direction(arrow.toX, arrow.fromX));
            if (!arrow.text.isEmpty()) {
                const double w = measure(arrow.text, 10.5 * t, regular).width();
                drawText(arrow.text, theme.secondaryTextColor(), painter, arrow.toX + 8 + w / 2, y + 6,
                         10.5, regular);
            }
            continue;
        }
        stroke(painter, polyline({{arrow.fromX, y}, {arrow.toX, y}}), ink35, 1, arrow.dashed);
        headAt(arrow.head, QPointF(arrow.toX, y), direction(arrow.fromX, arrow.toX));
        if (arrow.head == Head::both)
            headAt(Head::filled, QPointF(arrow.fromX, y), direction(arrow.toX, arrow.fromX));
        const QStringList lines = brLines(arrow.text);
        const qsizetype k = lines.size();
        for (qsizetype i = 0; i < k; ++i)
            drawLine(lines[i], theme.secondaryTextColor(), painter, (arrow.fromX + arrow.toX) / 2,
                     y - labelGap - (k - 1 - i) * labelLine, 10.5 * t, regular);
    }
}

} // namespace MermaidRender
