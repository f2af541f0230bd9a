#include "Vostrel/ui/presentation/modaltextsection.h"

#include "Vostrel/ui/design/modalsectionheader.h"
#include "Vostrel/ui/presentation/modaltextfield.h"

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
        m_title = new ModalSectionHeader(title, this);
        m_title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        header->addWidget(m_title);
        layout->addLayout(header);
    } else if (accessory) {
        delete accessory;
    }
    m_field = new ModalTextField(title, prompt, isMultiline, this);
    layout->addWidget(m_field);
}

} // namespace Vostrel
