#include "Vostrel/ui/design/rambleexample.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <cmath>

namespace Vostrel {

namespace {

// Cut toward zero; none when not finite or out of a signed 64-bit range.
std::optional<qint64> truncated(double value)
{
    if (!std::isfinite(value) || value >= 9.2e18 || value <= -9.2e18)
        return std::nullopt;
    return qint64(value);
}

constexpr qreal spacing = 3;
constexpr qreal minimumScale = 0.8;
// How far the phrase travels while it is replaced, downwards out and in from above.
constexpr qreal travel = 6;

// `text` in `font`, shrunk down to 80 % to fit `width`, then cut.
QFont fitted(QFont font, const QString &text, qreal width)
{
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > width && natural > 0) {
        const qreal scale = std::max(minimumScale, width / natural);
        font.setPixelSize(std::max(1, int(std::floor(AppFont::logicalPixels(font) * scale))));
    }
    return font;
}

} // namespace

RambleExample::RambleExample(Platform::Date shownAt, Qt::Alignment alignment, double interval, qreal captionSize,
                             qreal exampleSize, QStringList examples, QWidget *parent)
    : QWidget(parent), m_shownAt(shownAt), m_alignment(alignment), m_interval(interval), m_captionSize(captionSize),
      m_exampleSize(exampleSize), m_examples(std::move(examples))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_index = exampleIndex(Platform::Date::now());
    connect(&m_transition, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

QStringList RambleExample::defaultExamples()
{
    return {
        QStringLiteral("“Call the dentist tomorrow at 9”"),
        QStringLiteral("“Lunch with Oriel on Friday at noon”"),
        QStringLiteral("“Focus on the report for two hours”"),
        QStringLiteral("“Send the proposal today, it’s urgent”"),
        QStringLiteral("“Buy milk, and book the flights by Friday”"),
    };
}

std::optional<int> RambleExample::exampleIndex(Platform::Date shownAt, Platform::Date date, double interval, int count)
{
    if (count <= 0 || !(interval > 0))
        return std::nullopt;
    const std::optional<qint64> steps = truncated(shownAt.secondsTo(date) / interval);
    // A time that does not fit shows the first phrase rather than nothing.
    const qint64 n = steps && *steps >= 1 ? *steps : 0;
    return int(n % count);
}

std::optional<int> RambleExample::exampleIndex(Platform::Date date) const
{
    return exampleIndex(m_shownAt, date, m_interval, int(m_examples.size()));
}

QString RambleExample::currentExample() const
{
    return m_index ? m_examples.value(*m_index) : QString();
}

QString RambleExample::caption() const
{
    return tr("Try saying");
}

QSize RambleExample::sizeHint() const
{
    const QFontMetricsF caption(AppFont::system(m_captionSize, QFont::Medium));
    const QFontMetricsF example(AppFont::system(m_exampleSize, QFont::Medium));
    return QSize(int(std::ceil(example.horizontalAdvance(currentExample()))),
                 int(std::ceil(caption.height() + spacing + example.height())));
}

void RambleExample::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void RambleExample::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.cancel();
}

void RambleExample::refresh()
{
    const std::optional<int> index = exampleIndex(Platform::Date::now());
    if (index != m_index) {
        m_previousIndex = m_index;
        m_index = index;
        m_transition.setValue(0);
        m_transition.animateTo(1, Animation::easeInOut(0.35));
        update();
    }
    scheduleNext();
}

void RambleExample::scheduleNext()
{
    m_timer.cancel();
    if (!m_index || !isVisible())
        return;
    // The next boundary shownAt + k × interval, counted from now.
    const double elapsed = std::max(0.0, m_shownAt.secondsTo(Platform::Date::now()));
    const double next = (std::floor(elapsed / m_interval) + 1) * m_interval;
    const std::optional<qint64> wait = truncated(std::ceil((next - elapsed) * 1000));
    if (!wait)
        return;
    m_timer = Platform::Clock::current().schedule(std::chrono::milliseconds(std::max<qint64>(1, *wait)), this,
                                                  [this] { refresh(); });
}

void RambleExample::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ColorScheme scheme = Theme::scheme(this);
    const QColor primary = Theme::primary(scheme);
    // The caption is dimmed to the secondary label colour, which still reads at 4.5:1 (the
    // primary colour at 45 % does not).
    const QColor dim = Theme::secondary(scheme);
    const QRectF area(rect());
    const int horizontal = int(m_alignment & Qt::AlignHorizontal_Mask) ? int(m_alignment & Qt::AlignHorizontal_Mask)
                                                                         : int(Qt::AlignLeft);

    const QFont captionFont = fitted(AppFont::system(m_captionSize, QFont::Medium), caption(), area.width());
    const QFontMetricsF captionMetrics(captionFont);
    const qreal exampleHeight = QFontMetricsF(AppFont::system(m_exampleSize, QFont::Medium)).height();
    const qreal blockHeight = captionMetrics.height() + spacing + exampleHeight;
    qreal top = 0;
    if (m_alignment & Qt::AlignVCenter)
        top = (area.height() - blockHeight) / 2;
    else if (m_alignment & Qt::AlignBottom)
        top = area.height() - blockHeight;

    const auto drawLine = [&](const QString &text, const QFont &font, const QColor &color, qreal y) {
        painter.setFont(font);
        painter.setPen(color);
        const QFontMetricsF metrics(font);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, area.width());
        painter.drawText(QRectF(0, y, area.width(), metrics.height()), horizontal | Qt::AlignVCenter, shown);
    };
    drawLine(caption(), captionFont, dim, top);

    const qreal exampleTop = top + captionMetrics.height() + spacing;
    const qreal t = m_transition.value();
    if (m_previousIndex && t < 1) {
        const QString old = m_examples.value(*m_previousIndex);
        painter.setOpacity(1 - t);
        drawLine(old, fitted(AppFont::system(m_exampleSize, QFont::Medium), old, area.width()), primary,
                 exampleTop + travel * t);
    }
    const QString current = currentExample();
    painter.setOpacity(t);
    drawLine(current, fitted(AppFont::system(m_exampleSize, QFont::Medium), current, area.width()), primary,
             exampleTop - travel * (1 - t));
}

} // namespace Vostrel
