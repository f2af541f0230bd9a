#include "NoteEditor/preview/notethumbnailview.h"

#include "NoteEditor/chrome/pagepreviewpainter.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsDropShadowEffect>

#include <algorithm>

namespace NoteEditor {

NoteThumbnailView::NoteThumbnailView(QWidget *parent) : QWidget(parent)
{
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, 1.5);
    m_shadow->setBlurRadius(6); // a radius of 3
    m_shadow->setColor(QColor(0, 0, 0, 0));
    setGraphicsEffect(m_shadow);
}

double NoteThumbnailView::cornerRadius() const
{
    return std::min(width() * 0.25, 6.0);
}

bool NoteThumbnailView::isDark() const
{
    return palette().color(QPalette::Window).lightnessF() < 0.5;
}

void NoteThumbnailView::setSummary(const std::optional<NoteSummary> &summary)
{
    const bool linesDiffer = m_summary.has_value() != summary.has_value()
                             || (m_summary && summary
                                 && m_summary->preview().lines() != summary->preview().lines());
    m_summary = summary;
    m_shadowOpacity = m_summary ? 0.08 : 0;
    QColor shadow(Qt::black);
    shadow.setAlphaF(float(m_shadowOpacity));
    m_shadow->setColor(shadow);
    if (linesDiffer)
        redraw();
}

void NoteThumbnailView::redraw()
{
    ++m_redraws;
    update();
}

void NoteThumbnailView::paintEvent(QPaintEvent *)
{
    if (!m_summary)
        return;
    QPainter painter(this);
    if (!painter.isActive())
        return;
    PagePreviewPainter::paint(m_summary->preview().lines(), &painter, isDark(),
                              QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius());
}

void NoteThumbnailView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        redraw();
}

} // namespace NoteEditor
