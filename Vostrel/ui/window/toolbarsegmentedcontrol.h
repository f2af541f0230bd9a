#pragma once

#include "Vostrel/ui/design/animatedvalue.h"
#include "Vostrel/ui/design/segmentedcontrol.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

// The toolbar's own segmented control: icon-only segments 30 points wide on a capsule track,
// the chosen one on a lighter capsule that slides from segment to segment. Each segment shows
// its title as a tooltip and is picked by Alt with its position's digit (the first nine).
class ToolbarSegmentedControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal segmentWidth = 30;
    static constexpr qreal height = 30;

    ToolbarSegmentedControl(QList<SegmentedTab> options, QVariant selected, qreal inset, QWidget *parent = nullptr);

    QVariant selectedId() const { return m_selected; }
    // Sets the selection as the binding's owner would; the capsule slides there.
    void setSelectedId(const QVariant &id);
    const QList<SegmentedTab> &options() const { return m_options; }
    // Segment `index`, and the selection capsule now (empty while no option is selected).
    QRectF segmentRect(int index) const;
    QRectF selectionRect() const;
    QWidget *segment(int index) const { return m_segments.value(index); }
    // The glyph colour of segment `index`: full while selected or hovered, else half.
    QColor glyphColor(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // A segment was chosen (a click or its key); the owner stores the choice.
    void chosen(const QVariant &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class Segment;
    int selectedIndex() const;
    void moveSelection(bool animated);
    void setSelectedIdFromUser(int index);

    QList<SegmentedTab> m_options;
    QVariant m_selected;
    qreal m_inset;
    QList<QWidget *> m_segments; // each a Segment
    AnimatedValue m_x;
    bool m_hasAppeared = false;
};

} // namespace Vostrel
