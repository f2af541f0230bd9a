#pragma once

#include <QtWidgets/QScrollArea>

class QVBoxLayout;

namespace Vostrel {

// A vertical scroll view whose content fades out at the top and bottom edges over `fadeHeight`
// points instead of being cut off. The faded bands reach `fadeHeight` beyond the frame the caller
// gives it (the widget is that much taller on each side: place it with negative margins), so the
// frame itself shows the content unfaded. No scroll bars; content shorter than the view may be
// centred; the scroll position starts at `anchor` (top or bottom).
class FadedScrollView : public QScrollArea
{
    Q_OBJECT
public:
    FadedScrollView(qreal spacing, qreal fadeHeight, Qt::Alignment anchor, qreal bottomInset, bool centersContent,
                    QWidget *parent = nullptr);

    // Where the caller's widgets go, one under the other, centred horizontally.
    QVBoxLayout *contentLayout() const { return m_layout; }
    qreal fadeHeight() const { return m_fadeHeight; }
    // How far the view reaches past the caller's frame on top and bottom.
    QMargins outset() const;

    // Scrolls to the anchor (the end for a bottom anchor).
    void scrollToAnchor();

protected:
    void showEvent(QShowEvent *event) override;

private:
    qreal m_fadeHeight;
    Qt::Alignment m_anchor;
    bool m_centersContent;
    QVBoxLayout *m_layout;
};

} // namespace Vostrel
