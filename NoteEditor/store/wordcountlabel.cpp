#include "NoteEditor/store/wordcountlabel.h"

#include "NoteEditor/store/wordcount.h"

#include <QtCore/QLocale>
#include <QtCore/QVariantAnimation>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace NoteEditor {

namespace {

constexpr qreal horizontalPadding = 8;
constexpr qreal verticalPadding = 4;
constexpr int changeMilliseconds = 250;

} // namespace

WordCountLabel::WordCountLabel(WordCount *count, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
    , m_shown(count ? count->value() : 0)
    , m_animation(new QVariantAnimation(this))
{
    // As wide as offered, the capsule at the trailing end; never taller than its text.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(changeMilliseconds);
    // A lightly damped spring settles with a small overshoot.
    m_animation->setEasingCurve(QEasingCurve(QEasingCurve::OutBack));
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    if (count)
        connect(count, &WordCount::valueChanged, this, &WordCountLabel::countChanged);
}

QString WordCountLabel::text(int count)
{
    return QLocale().toString(count)
           + (count == 1 ? QStringLiteral(" word") : QStringLiteral(" words"));
}

QString WordCountLabel::text() const
{
    return text(m_shown);
}

void WordCountLabel::countChanged()
{
    if (!m_count || m_count->value() == m_shown)
        return;
    m_shown = m_count->value();
    updateGeometry();
    m_animation->stop();
    m_animation->start();
    update();
}

QFont WordCountLabel::labelFont() const
{
    QFont captionFont = font();
    if (captionFont.pointSizeF() > 0)
        captionFont.setPointSizeF(captionFont.pointSizeF() * 0.85);
    captionFont.setStyleHint(QFont::SansSerif);
    return captionFont;
}

QSize WordCountLabel::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    return QSizeF(metrics.horizontalAdvance(text()) + 2 * horizontalPadding,
                  metrics.height() + 2 * verticalPadding)
        .toSize()
        .grownBy(QMargins(0, 0, 1, 0));
}

QSize WordCountLabel::minimumSizeHint() const
{
    return sizeHint();
}

QRectF WordCountLabel::capsuleRect() const
{
    const QSizeF size = sizeHint();
    return QRectF(width() - size.width(), (height() - size.height()) / 2, size.width(),
                  size.height());
}

void WordCountLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = capsuleRect();
    QColor background = palette().color(QPalette::WindowText);
    background.setAlphaF(0.1f);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(path, background);

    QColor foreground = palette().color(QPalette::WindowText);
    const qreal progress = m_animation->state() == QAbstractAnimation::Running
                               ? m_animation->currentValue().toReal()
                               : 1.0;
    foreground.setAlphaF(float(0.55 * std::clamp(progress, 0.0, 1.0)));
    painter.setPen(foreground);
    painter.setFont(labelFont());
    // The new count slides in from below as it fades in.
    const QRectF textRect = capsule.adjusted(horizontalPadding, verticalPadding, -horizontalPadding,
                                             -verticalPadding)
                                .translated(0, (1.0 - progress) * 4);
    painter.drawText(textRect, Qt::AlignCenter, text());
}

} // namespace NoteEditor
