#include "Vostrel/ui/presentation/modalalert.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace Vostrel {

ModalAlert::ModalAlert(QWidget *window, PresentationBinding binding, Builder build)
    : QObject(window), m_window(window), m_binding(std::move(binding)), m_build(std::move(build))
{
}

ModalAlert::~ModalAlert()
{
    if (m_box) {
        m_box->disconnect(this);
        delete m_box.data();
    }
}

QMessageBox *ModalAlert::box() const
{
    return m_box;
}

void ModalAlert::sync()
{
    const bool wanted = m_binding.identifier().has_value();
    if (wanted && !m_box)
        open();
    else if (!wanted && m_box)
        close();
}

void ModalAlert::open()
{
    std::optional<AlertContent> content = m_build ? m_build() : std::nullopt;
    if (!content || content->buttons.isEmpty()) {
        // Nothing to ask: the value must not stay claiming an alert.
        m_binding.clear();
        return;
    }
    m_content = std::move(*content);
    auto *box = new QMessageBox(m_window ? m_window->window() : nullptr);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowModality(Qt::WindowModal);
    box->setObjectName(objectName());
    // Names of lists, agents and people are shown as written, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(m_content.title);
    box->setWindowTitle(m_content.title);
    if (m_content.message) {
        box->setInformativeText(*m_content.message);
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    for (qsizetype i = 0; i < m_content.buttons.size(); ++i) {
        const AlertContent::Button &button = m_content.buttons.at(i);
        const QMessageBox::ButtonRole role = button.role == AlertContent::Role::cancel        ? QMessageBox::RejectRole
                                             : button.role == AlertContent::Role::destructive ? QMessageBox::DestructiveRole
                                                                                              : QMessageBox::AcceptRole;
        QPushButton *added = box->addButton(button.title, role);
        added->setProperty("alertButton", int(i));
        if (button.role == AlertContent::Role::cancel)
            box->setEscapeButton(added);
    }
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (box != m_box)
            return;
        QAbstractButton *clicked = box->clickedButton();
        const int index = clicked ? clicked->property("alertButton").toInt() : -1;
        std::function<void()> action;
        if (index >= 0 && index < m_content.buttons.size())
            action = m_content.buttons.at(index).action;
        m_box = nullptr;
        // A box on its way out is no longer the alert's.
        box->setObjectName(QString());
        box->deleteLater();
        // The operation works on the value the alert was shown with; then the value goes.
        if (action)
            action();
        m_binding.clear();
        Q_EMIT finished();
    });
    m_box = box;
    box->open();
}

void ModalAlert::close()
{
    QMessageBox *box = m_box;
    m_box = nullptr;
    box->disconnect(this);
    box->setObjectName(QString());
    box->close();
    box->deleteLater();
}

} // namespace Vostrel
