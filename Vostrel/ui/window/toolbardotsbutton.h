#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

class QVariantAnimation;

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
    // A small spinner after the label (after the dots when compact) while busy.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Where the spinner is drawn; empty while not busy.
    QRectF spinnerRect() const;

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
    double contentWidth() const;

    QList<QColor> m_colors;
    qreal m_dotSize = 12;
    bool m_compact = false;
    bool m_hovered = false;
    bool m_busy = false;
    QVariantAnimation *m_spin = nullptr;
};

} // namespace Vostrel
