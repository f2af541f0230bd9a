#pragma once

#include "Vostrel/values/colorscheme.h"
#include "Vostrel/ui/design/animatedvalue.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QPainter;

namespace Vostrel {

// The visible card of a popover: it takes its content's ideal size, follows later changes of the
// content's height with a short spring while the content stays pinned to `alignment` (the edge
// nearest the anchor), and clips the content at its edge. The rounded background is drawn by
// the panel around it (`paintBackground`), so its stroke may reach outside the card.
class PopoverCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 18;

    // `alignment`: Qt::AlignTop, Qt::AlignBottom or Qt::AlignVCenter.
    PopoverCard(QWidget *content, Qt::Alignment alignment, QWidget *parent = nullptr);

    // Replaces the content (the old one is deleted); its height is measured again.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    Qt::Alignment alignment() const { return m_alignment; }

    // The card's current size: the content's width and the animated height (the content's
    // height once settled).
    QSizeF cardSize() const;
    // The content's measured height; 0 before the first measurement.
    qreal measuredHeight() const { return m_measured; }
    QSize sizeHint() const override { return cardSize().toSize(); }

    static QColor fillColor(ColorScheme scheme);
    static QColor borderColor(ColorScheme scheme);
    static qreal borderWidth(ColorScheme scheme);
    static void paintBackground(QPainter &painter, const QRectF &card, ColorScheme scheme);

Q_SIGNALS:
    void cardSizeChanged(const QSizeF &size);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void measure();
    void placeContent();

    QPointer<QWidget> m_content;
    Qt::Alignment m_alignment;
    qreal m_measured = 0;
    qreal m_width = 0;
    AnimatedValue m_height;
};

} // namespace Vostrel
