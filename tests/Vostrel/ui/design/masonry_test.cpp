// The masonry as a widget layout.
#include "Vostrel/ui/design/masonry.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace {

// A block of a fixed height that takes any width.
class Block : public QWidget
{
public:
    explicit Block(int height) : m_height(height) {}
    QSize sizeHint() const override { return QSize(10, m_height); }

private:
    int m_height;
};

} // namespace

TEST(Masonry, LaysWidgetsIntoTheShallowestColumnAndTakesTheirHeight)
{
    QWidget host;
    auto *masonry = new Vostrel::Masonry(Vostrel::MasonryLayout::Axis::vertical, Vostrel::MasonryLines::fixed(3), 8.0,
                                         8.0, Vostrel::MasonryLayout::PlacementMode::fill, &host);
    QList<QWidget *> blocks;
    for (const int height : {100, 20, 20, 20, 50})
    {
        blocks.append(new Block(height));
        masonry->addWidget(blocks.last());
    }
    EXPECT_TRUE(masonry->hasHeightForWidth());
    const int height = masonry->heightForWidth(320);
    host.resize(320, height);
    host.show();
    masonry->activate();
    masonry->setGeometry(QRect(0, 0, 320, height));
    const QList<QRect> frames = [&] {
        QList<QRect> list;
        for (QWidget *block : blocks)
            list.append(block->geometry());
        return list;
    }();
    EXPECT_EQ(frames[0].topLeft(), QPoint(0, 0));
    EXPECT_EQ(frames[1].top(), 0);
    EXPECT_EQ(frames[2].top(), 0);
    // The fourth goes under the first of the two shallow columns, the fifth under the other.
    EXPECT_EQ(frames[3].left(), frames[1].left());
    EXPECT_EQ(frames[3].top(), 28);
    EXPECT_EQ(frames[4].left(), frames[2].left());
    EXPECT_EQ(frames[4].top(), 28);
    int bottom = 0;
    for (int i = 0; i < frames.size(); ++i) {
        EXPECT_LE(frames[i].right(), 320);
        bottom = std::max(bottom, frames[i].bottom() + 1);
        for (int j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE(frames[i].intersects(frames[j])) << i << " " << j;
    }
    EXPECT_EQ(height, bottom); // as tall as its deepest column
}
