#include "Vostrel/ui/presentation/modaltextsection.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/theme.h"
#include "Vostrel/ui/presentation/modaltextfield.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

ModalTextSection::ModalTextSection(const QString &title, const std::optional<QString> &prompt, bool isMultiline,
                                   bool isHeaderHidden, QWidget *accessory, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!isHeaderHidden) {
        auto *header = new QVBoxLayout;
        header->setSpacing(15);
        if (accessory) {
            m_accessory = accessory;
            header->addWidget(accessory, 0, Qt::AlignHCenter);
        }
        m_title = new QLabel(title, this);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setFont(AppFont::system(11, QFont::DemiBold));
        m_title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        header->addWidget(m_title);
        layout->addLayout(header);
    } else if (accessory) {
        delete accessory;
    }
    m_field = new ModalTextField(title, prompt, isMultiline, this);
    layout->addWidget(m_field);
}

bool ModalTextSection::event(QEvent *event)
{
    if (m_title && (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange)) {
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::WindowText, Theme::secondary(Theme::scheme(this)));
        m_title->setPalette(palette);
    }
    return QWidget::event(event);
}

} // namespace Vostrel
