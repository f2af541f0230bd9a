#include "Vostrel/ui/presentation/modalheader.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/modalheaderbutton.h"

#include <QtCore/QEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace Vostrel {

ModalHeader::ModalHeader(const QString &title, Action onClose, Action onBack, QWidget *parent)
    : QWidget(parent), m_onClose(std::move(onClose))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 15, 20, 15);
    layout->setSpacing(10);
    m_back = new ModalHeaderButton(QStringLiteral("ryx.chevron.left.fill"), this);
    m_back->setFixedSize(20, 20);
    layout->addWidget(m_back);
    // Names of lists, agents and people reach titles: never read as markup.
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(AppFont::system(14, QFont::Medium));
    m_title->setMinimumWidth(0);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_title, 1);
    // Over the title's trailing end, taking no room of its own.
    m_close = new ModalHeaderButton(QStringLiteral("ryx.xmark.fill"), this);
    m_close->setFixedSize(20, 20);
    connect(m_close, &CloseButton::clicked, this, &ModalHeader::close);
    connect(m_back, &CloseButton::clicked, this, [this] {
        if (m_onBack)
            m_onBack();
    });
    setTitle(title);
    setOnBack(std::move(onBack));
}

void ModalHeader::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString ModalHeader::title() const
{
    return m_title->text();
}

void ModalHeader::setOnBack(Action onBack)
{
    m_onBack = std::move(onBack);
    m_back->setVisible(bool(m_onBack));
}

void ModalHeader::close()
{
    if (m_onClose)
        m_onClose();
    else
        Environment::action(this, Environment::dismissSheet)();
}

bool ModalHeader::event(QEvent *event)
{
    // Colours follow the scheme of wherever the header ends up.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange) {
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::WindowText, Theme::primary(Theme::scheme(this)));
        m_title->setPalette(palette);
    }
    return QWidget::event(event);
}

void ModalHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_close->move(width() - 20 - m_close->width(), (height() - m_close->height()) / 2);
    m_close->raise();
}

} // namespace Vostrel
