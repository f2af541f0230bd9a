#include "Vostrel/ui/presentation/modalvaluerow.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace Vostrel {

namespace {

constexpr int iconSize = 20;
constexpr int accessorySize = 10;

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppFont::style(AppFont::TextStyle::body));
    return label;
}

void setColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace

ModalValueRow::ModalValueRow(const QString &title, const QString &symbol, const QString &accessory, QWidget *value,
                             QWidget *parent)
    : StyledWidget(parent), m_value(value), m_symbol(symbol), m_accessory(accessory)
{
    setTracksHover(false);
    setMinimumHeight(25);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Room for the symbol and the indicator, drawn in paintEvent.
    layout->addSpacing(iconSize);
    m_title = plainLabel(title, this);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setMinimumWidth(0);
    layout->addWidget(m_title, 1);
    if (m_value) {
        m_value->setParent(this);
        // Never squeezed: the title gives way.
        m_value->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_value->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_value);
    }
    layout->addSpacing(accessorySize);
}

ModalValueRow::ModalValueRow(const QString &title, const QString &symbol, const QString &accessory,
                             const QString &value, QWidget *parent)
    : ModalValueRow(title, symbol, accessory, plainLabel(value, nullptr), parent)
{
}

bool ModalValueRow::event(QEvent *event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange) {
        setColor(m_title, Theme::primary(scheme()));
        if (m_value)
            setColor(m_value, Theme::secondary(scheme()));
    }
    return StyledWidget::event(event);
}

void ModalValueRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = scheme();
    const qreal midY = height() / 2.0;
    ButtonGlyph::paint(painter, QRectF(0, midY - iconSize / 2.0, iconSize, iconSize), m_symbol, 13,
                       Theme::secondary(s));
    ButtonGlyph::paint(painter, QRectF(width() - accessorySize, midY - accessorySize / 2.0, accessorySize, accessorySize),
                       m_accessory, accessorySize, Theme::label(Theme::Label::tertiary, s));
}

} // namespace Vostrel
