#include "Vostrel/ui/design/fadedscrollview.h"

#include "Vostrel/ui/design/scrollfade.h"

#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace Vostrel {

FadedScrollView::FadedScrollView(qreal spacing, qreal fadeHeight, Qt::Alignment anchor, qreal bottomInset,
                                 bool centersContent, QWidget *parent)
    : QScrollArea(parent), m_fadeHeight(std::max(0.0, fadeHeight)), m_anchor(anchor), m_centersContent(centersContent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(content);
    m_layout->setSpacing(int(std::round(spacing)));
    const int fade = int(std::round(m_fadeHeight));
    // Room under the content, then clear of the faded bands at both ends.
    m_layout->setContentsMargins(0, fade, 0, fade + int(std::round(bottomInset)));
    m_layout->setAlignment(Qt::AlignHCenter | (centersContent ? Qt::AlignVCenter : Qt::AlignTop));
    setWidget(content);
    setAlignment(Qt::AlignHCenter | (centersContent ? Qt::AlignVCenter : Qt::AlignTop));
    if (m_fadeHeight > 0)
        ScrollFade(m_fadeHeight, true).apply(viewport());
    // A growing content anchored at the bottom keeps showing its end.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (m_anchor & Qt::AlignBottom)
            scrollToAnchor();
    });
}

QMargins FadedScrollView::outset() const
{
    const int fade = int(std::round(m_fadeHeight));
    return QMargins(0, fade, 0, fade);
}

void FadedScrollView::scrollToAnchor()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(m_anchor & Qt::AlignBottom ? bar->maximum() : m_anchor & Qt::AlignVCenter
                                                                     ? (bar->minimum() + bar->maximum()) / 2
                                                                     : bar->minimum());
}

void FadedScrollView::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    scrollToAnchor();
}

} // namespace Vostrel
