#include "Vostrel/ui/presentation/toastdetails.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/fadingoverflowmodifier.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetricsF>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

namespace {

constexpr qreal subtitleFade = 20;

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setFont(AppFont::style(AppFont::TextStyle::body));
    return label;
}

} // namespace

ToastDetails::ToastDetails(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent), m_titleLabel(plainLabel(this)), m_subtitle(plainLabel(nullptr))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2); // 2.5 points, the nearest whole pixel below
    layout->addWidget(m_titleLabel);
    layout->addWidget(FadingOverflowModifier(std::nullopt, subtitleFade).wrap(m_subtitle, this));
    setTexts(title, subtitle);
    restyle();
}

void ToastDetails::setTexts(const QString &title, const QString &subtitle)
{
    m_title = title;
    m_subtitle->setText(subtitle);
    m_subtitle->adjustSize();
    elide();
}

QString ToastDetails::subtitle() const
{
    return m_subtitle->text();
}

QString ToastDetails::shownTitle() const
{
    return m_titleLabel->text();
}

void ToastDetails::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elide();
}

void ToastDetails::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        restyle();
}

void ToastDetails::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    restyle();
    elide();
}

void ToastDetails::restyle()
{
    const ColorScheme scheme = Theme::scheme(this);
    QPalette title = m_titleLabel->palette();
    title.setColor(QPalette::WindowText, Theme::primary(scheme));
    m_titleLabel->setPalette(title);
    QPalette subtitle = m_subtitle->palette();
    subtitle.setColor(QPalette::WindowText, Theme::secondary(scheme));
    m_subtitle->setPalette(subtitle);
}

void ToastDetails::elide()
{
    const int available = std::max(1, m_titleLabel->width() > 1 ? m_titleLabel->width() : width());
    m_titleLabel->setText(QFontMetricsF(m_titleLabel->font()).elidedText(m_title, Qt::ElideRight, available));
}

} // namespace Vostrel
