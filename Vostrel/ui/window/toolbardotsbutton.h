#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

namespace Vostrel {

class List;

// A text-style toolbar capsule with up to three overlapping colour dots before its label (the
// lists counted in analytics, the calendars shown). The first dot lies on top.
class ToolbarDotsButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToolbarDotsButton(QWidget *parent = nullptr);

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors);
    void setDotSize(qreal size);
    // The compact toolbar shows the dots alone.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    // The lists counted in analytics, lowest rank first.
    static QList<List *> analyticsLists(const QList<List *> &lists);
    // "1 List", else the count and " Lists" (0 included).
    static QString listsLabel(qsizetype count);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    double dotsWidth() const;

    QList<QColor> m_colors;
    qreal m_dotSize = 12;
    bool m_compact = false;
    bool m_hovered = false;
};

} // namespace Vostrel
