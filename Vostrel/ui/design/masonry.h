#pragma once

#include "Vostrel/ui/design/masonrylayout.h"

#include <QtWidgets/QLayout>

namespace Vostrel {

// The masonry as a widget layout: items of unequal size in columns (vertical) or rows
// (horizontal), each where its line ends least deep or in order. It fills the width it is given
// and is as tall as its items stack (height for width), vertically; horizontally the reverse is
// not offered by widget layouts, so a horizontal masonry is as wide as its content at its height.
class Masonry : public QLayout
{
    Q_OBJECT
public:
    Masonry(MasonryLayout::Axis axis, MasonryLines lines, std::optional<qreal> horizontalSpacing,
            std::optional<qreal> verticalSpacing, MasonryLayout::PlacementMode mode = MasonryLayout::PlacementMode::fill,
            QWidget *parent = nullptr);
    ~Masonry() override;

    // Where each item goes for `rect`.
    MasonryLayout::Result arrange(const QRect &rect) const;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    // Each item's size at the line length across.
    QList<QSizeF> itemSizes(qreal lineLength) const;

    MasonryLayout m_layout;
    MasonryLayout::Axis m_axis;
    QList<QLayoutItem *> m_items;
};

} // namespace Vostrel
