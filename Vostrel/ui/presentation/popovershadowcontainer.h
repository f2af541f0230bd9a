#pragma once

#include "Vostrel/ui/presentation/softshadow.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

class PopoverCard;

// The popover panel's content: a transparent margin of `shadowMargin` on every side carrying
// the drop shadow, the card's background, and the card itself inside the margin.
class PopoverShadowContainer : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal shadowMargin = 46;

    explicit PopoverShadowContainer(QWidget *parent = nullptr);

    void setCard(PopoverCard *card);
    PopoverCard *card() const { return m_card; }
    // The bounds inset by the margin.
    QRectF cardRect() const;
    // Whether the margin carries the shadow; a panel cut to the card's shape has no room for it.
    void setDrawsShadow(bool draws);
    bool drawsShadow() const { return m_drawsShadow; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PopoverCard *m_card = nullptr;
    SoftShadow m_shadow;
    bool m_drawsShadow = true;
};

} // namespace Vostrel
