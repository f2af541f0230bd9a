#include "NoteEditor/chrome/pagepreviewpainter.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace NoteEditor {

namespace {
QColor ink(bool dark, double alpha)
{
    QColor c = dark ? QColor(Qt::white) : QColor(Qt::black);
    c.setAlphaF(float(alpha));
    return c;
}
} // namespace

void PagePreviewPainter::paint(const QList<PagePreview::Line> &lines, QPainter *painter,
                               bool dark, const QRectF &rect, double cornerRadius)
{
    if (!painter || !painter->isActive())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    page.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter->fillPath(page, dark ? ink(true, 0.07) : QColor(Qt::white));
    painter->strokePath(page, QPen(ink(dark, 0.14), std::max(rect.width() / 80, 0.5)));
    painter->setClipPath(page);

    const double d = std::max(rect.width() * 0.14, 2.5);
    const QRectF inner = rect.adjusted(d, 1.05 * d, -d, -1.05 * d);
    const double u = std::max(rect.height() / 22, 0.8);
    const QColor bar = dark ? ink(true, 0.16) : ink(false, 0.11);
    const QColor titleBar = dark ? ink(true, 0.32) : ink(false, 0.24);
    const QColor media = dark ? ink(true, 0.10) : ink(false, 0.06);
    double y = inner.top();
    painter->setPen(Qt::NoPen);
    for (const auto &line : lines) {
        if (!(y < inner.bottom() - u))
            break;
        const double w = line.width * inner.width();
        switch (line.kind) {
        case PagePreview::LineKind::title:
            painter->fillRect(QRectF(inner.left(), y, w, 1.6 * u), titleBar);
            y += 3.2 * u;
            break;
        case PagePreview::LineKind::heading:
            painter->fillRect(QRectF(inner.left(), y, w, 1.25 * u), bar);
            y += 2.35 * u;
            break;
        case PagePreview::LineKind::body:
            painter->fillRect(QRectF(inner.left(), y, w, u), bar);
            y += 2 * u;
            break;
        case PagePreview::LineKind::list:
        case PagePreview::LineKind::checklist: {
            const QRectF dot(inner.left(), y, u, u);
            if (line.kind == PagePreview::LineKind::checklist) {
                painter->setPen(QPen(bar, 0.35 * u));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(dot);
                painter->setPen(Qt::NoPen);
            } else {
                painter->fillRect(dot, bar);
            }
            const double available = inner.width() - 2 * u;
            painter->fillRect(QRectF(inner.left() + 2 * u, y, line.width * available, u), bar);
            y += 2 * u;
            break;
        }
        case PagePreview::LineKind::image:
            painter->fillRect(QRectF(inner.left(), y, inner.width(), 4 * u), media);
            y += 5 * u;
            break;
        case PagePreview::LineKind::divider:
            painter->fillRect(QRectF(inner.left(), y + 0.5 * u, inner.width(), std::max(u / 3, 0.5)),
                              bar);
            y += 1.6 * u;
            break;
        }
    }
    painter->restore();
}

} // namespace NoteEditor
