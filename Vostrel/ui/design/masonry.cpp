#include "Vostrel/ui/design/masonry.h"

#include <cmath>

namespace Vostrel {

namespace {

// Widget layouts offer whole pixels: a stacking length without bound stands for "as deep as
// the items go".
constexpr qreal unbounded = 1e9;

} // namespace

Masonry::Masonry(MasonryLayout::Axis axis, MasonryLines lines, std::optional<qreal> horizontalSpacing,
                 std::optional<qreal> verticalSpacing, MasonryLayout::PlacementMode mode, QWidget *parent)
    : QLayout(parent),
      m_layout(axis, lines, MasonryLayout::resolvedSpacing(horizontalSpacing), MasonryLayout::resolvedSpacing(verticalSpacing),
               mode),
      m_axis(axis)
{
    setContentsMargins(0, 0, 0, 0);
}

Masonry::~Masonry()
{
    qDeleteAll(m_items);
}

void Masonry::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *Masonry::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *Masonry::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

QList<QSizeF> Masonry::itemSizes(qreal lineLength) const
{
    QList<QSizeF> sizes;
    sizes.reserve(m_items.size());
    const bool vertical = m_axis == MasonryLayout::Axis::vertical;
    for (const QLayoutItem *item : m_items) {
        const QSize hint = item->isEmpty() ? QSize(0, 0) : item->sizeHint();
        if (vertical) {
            // An item as wide as it asks (its span follows from that), as tall as it is at that width.
            const int width = std::max(hint.width(), int(std::floor(lineLength)));
            const qreal height = item->hasHeightForWidth() ? item->heightForWidth(width) : hint.height();
            sizes.append(QSizeF(hint.width() > lineLength ? hint.width() : lineLength, height));
        } else {
            sizes.append(QSizeF(hint.width(), hint.height() > lineLength ? hint.height() : lineLength));
        }
    }
    return sizes;
}

MasonryLayout::Result Masonry::arrange(const QRect &rect) const
{
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const bool vertical = m_axis == MasonryLayout::Axis::vertical;
    const QSizeF available = vertical ? QSizeF(inner.width(), unbounded) : QSizeF(unbounded, inner.height());
    const qreal cross = vertical ? inner.width() : inner.height();
    MasonryLayout::Result result = m_layout.place(itemSizes(m_layout.lineLength(cross)), available);
    for (QRectF &frame : result.frames)
        frame.translate(inner.topLeft());
    return result;
}

QSize Masonry::sizeHint() const
{
    const QMargins margins = contentsMargins();
    if (m_axis == MasonryLayout::Axis::vertical) {
        const int width = 320;
        return QSize(width, heightForWidth(width));
    }
    const MasonryLayout::Result result = arrange(QRect(0, 0, int(unbounded), 200));
    return QSize(int(std::ceil(result.contentSize.width())) + margins.left() + margins.right(), 200);
}

QSize Masonry::minimumSize() const
{
    return QSize(0, 0);
}

Qt::Orientations Masonry::expandingDirections() const
{
    return m_axis == MasonryLayout::Axis::vertical ? Qt::Horizontal : Qt::Vertical;
}

bool Masonry::hasHeightForWidth() const
{
    return m_axis == MasonryLayout::Axis::vertical;
}

int Masonry::heightForWidth(int width) const
{
    const MasonryLayout::Result result = arrange(QRect(0, 0, width, int(unbounded)));
    const QMargins margins = contentsMargins();
    return int(std::ceil(result.contentSize.height())) + margins.top() + margins.bottom();
}

void Masonry::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const MasonryLayout::Result result = arrange(rect);
    for (int i = 0; i < m_items.size() && i < result.frames.size(); ++i)
        m_items[i]->setGeometry(result.frames[i].toAlignedRect());
}

} // namespace Vostrel
