#pragma once

#include "Vostrel/ui/design/animatedvalue.h"
#include "platform/clock.h"
#include "platform/date.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

namespace Vostrel {

// What to say to a voice capture: a dim "Try saying" over one example phrase that changes every
// `interval` seconds, in order and wrapping. The phrase is a function of the time since `shownAt`
// only, so rebuilding the view shows the same one.
class RambleExample : public QWidget
{
    Q_OBJECT
public:
    RambleExample(Platform::Date shownAt, Qt::Alignment alignment, double interval, qreal captionSize,
                  qreal exampleSize, QStringList examples, QWidget *parent = nullptr);

    // The examples the ramble island shows.
    static QStringList defaultExamples();

    // The phrase at `date`: dates before `shownAt` show the first; none when there is nothing to
    // show (no phrases, an interval not above 0, or a time that does not fit).
    static std::optional<int> exampleIndex(Platform::Date shownAt, Platform::Date date, double interval, int count);
    std::optional<int> exampleIndex(Platform::Date date) const;
    // The phrase shown now (empty when none).
    QString currentExample() const;
    QString caption() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    void scheduleNext();

    Platform::Date m_shownAt;
    Qt::Alignment m_alignment;
    double m_interval;
    qreal m_captionSize;
    qreal m_exampleSize;
    QStringList m_examples;
    std::optional<int> m_index;
    std::optional<int> m_previousIndex;
    // 0 → 1 as a new phrase replaces the old one.
    AnimatedValue m_transition{1};
    Platform::TimerHandle m_timer;
};

} // namespace Vostrel
