#include "Vostrel/ui/window/toolbardotsbutton.h"

#include "Vostrel/records/list.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtCore/QVariantAnimation>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace Vostrel {

namespace {
constexpr double horizontalPadding = 10;
constexpr double spacing = 6;
// A leading picture (a provider's logo) and its gap to the text.
constexpr double iconSide = 13;
constexpr double iconSpacing = 8;
// The small spinner, scaled to 60 %, in a 10 wide frame.
constexpr double spinnerWidth = 10;
} // namespace

ToolbarDotsButton::ToolbarDotsButton(QWidget *parent) : QAbstractButton(parent)
{
    setFont(AppFont::system(12));
    setAttribute(Qt::WA_Hover);
    // Toolbar controls are for the pointer; keys stay with the page.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToolbarDotsButton::setColors(const QList<QColor> &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    updateGeometry();
    update();
}

void ToolbarDotsButton::setDotSize(qreal size)
{
    m_dotSize = size;
    updateGeometry();
    update();
}

void ToolbarDotsButton::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    updateGeometry();
    update();
}

QList<List *> ToolbarDotsButton::analyticsLists(const QList<List *> &lists)
{
    QList<List *> counted;
    for (List *list : lists) {
        if (list && list->showInAnalytics())
            counted.append(list);
    }
    std::stable_sort(counted.begin(), counted.end(), [](const List *a, const List *b) { return a->rank() < b->rank(); });
    return counted;
}

QString ToolbarDotsButton::listsLabel(qsizetype count)
{
    return count == 1 ? tr("1 List") : tr("%1 Lists").arg(count);
}

double ToolbarDotsButton::dotsWidth() const
{
    // Each dot overlaps the one before it by 45 % of its diameter.
    const qsizetype n = m_colors.size();
    return n == 0 ? 0 : m_dotSize + double(n - 1) * m_dotSize * 0.55;
}

double ToolbarDotsButton::contentWidth() const
{
    double width = dotsWidth();
    if (!icon().isNull())
        width += iconSide;
    if (!m_compact && !text().isEmpty())
        width += (width > 0 ? (icon().isNull() ? spacing : iconSpacing) : 0) + QFontMetricsF(font()).horizontalAdvance(text());
    return width;
}

QSize ToolbarDotsButton::sizeHint() const
{
    double width = contentWidth();
    if (m_busy)
        width += (width > 0 ? spacing : 0) + spinnerWidth;
    return QSize(int(std::ceil(width + 2 * horizontalPadding)), 30);
}

void ToolbarDotsButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (busy && !m_spin) {
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(1000);
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    if (m_spin) {
        if (busy)
            m_spin->start();
        else
            m_spin->stop();
    }
    updateGeometry();
    update();
}

QRectF ToolbarDotsButton::spinnerRect() const
{
    if (!m_busy)
        return {};
    const double content = contentWidth();
    const double x = horizontalPadding + content + (content > 0 ? spacing : 0);
    return QRectF(x, (height() - spinnerWidth) / 2, spinnerWidth, spinnerWidth);
}

void ToolbarDotsButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Theme::scheme(this);
    QColor capsule = Theme::named(u"Background2Transparent", scheme);
    if (m_hovered || isDown())
        capsule = Theme::named(u"Background1Transparent", scheme);
    QPainterPath shape;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(shape, capsule);
    // A disabled control is drawn faint and runs nothing.
    if (!isEnabled())
        painter.setOpacity(0.35);

    double x = horizontalPadding;
    if (!icon().isNull()) {
        // Tinted when drawn, so it follows the appearance in force.
        const qreal ratio = devicePixelRatioF();
        QPixmap picture = icon().pixmap(QSize(int(iconSide * ratio), int(iconSide * ratio)));
        {
            QPainter tint(&picture);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(picture.rect(), Theme::primary(scheme));
        }
        painter.drawPixmap(QRectF(x, (height() - iconSide) / 2, iconSide, iconSide), picture, QRectF(picture.rect()));
        x += iconSide;
        if (!m_compact && !text().isEmpty())
            x += iconSpacing - spacing;
    }
    const double top = (height() - m_dotSize) / 2;
    const QColor ring = Theme::named(scheme == ColorScheme::dark ? u"Background1" : u"Background1Inverted", scheme);
    // Drawn last to first so that the first dot lies on top.
    for (qsizetype i = m_colors.size() - 1; i >= 0; --i) {
        const QRectF dot(x + double(i) * m_dotSize * 0.55, top, m_dotSize, m_dotSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colors.at(i));
        painter.drawEllipse(dot);
        QColor line = ring;
        line.setAlphaF(0.25);
        painter.setPen(QPen(line, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    x += dotsWidth();
    if (!m_compact && !text().isEmpty()) {
        if (!m_colors.isEmpty() || !icon().isNull())
            x += spacing;
        painter.setPen(Theme::primary(scheme));
        painter.setFont(font());
        painter.drawText(QRectF(x, 0, width() - x - horizontalPadding + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    if (m_busy) {
        const QRectF spinner = spinnerRect().adjusted(1, 1, -1, -1);
        QColor track = Theme::secondary(scheme);
        track.setAlphaF(track.alphaF() * 0.3);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(track, 1.5));
        painter.drawEllipse(spinner);
        painter.setPen(QPen(Theme::secondary(scheme), 1.5, Qt::SolidLine, Qt::RoundCap));
        const double angle = m_spin ? m_spin->currentValue().toDouble() : 0;
        painter.drawArc(spinner, int(-angle * 16), 100 * 16);
    }
}

void ToolbarDotsButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ToolbarDotsButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace Vostrel
