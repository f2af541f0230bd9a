#pragma once

#include <QtWidgets/QWidget>

#include <optional>

namespace Vostrel {

class ModalSectionHeader;
class ModalTextField;

// A form section holding one text field, under a header of an accessory view (above) and the
// section title, 15 points apart; or with no header at all.
class ModalTextSection : public QWidget
{
    Q_OBJECT
public:
    ModalTextSection(const QString &title, const std::optional<QString> &prompt, bool isMultiline,
                     bool isHeaderHidden, QWidget *accessory = nullptr, QWidget *parent = nullptr);

    ModalTextField *field() const { return m_field; }
    ModalSectionHeader *titleLabel() const { return m_title; }
    QWidget *accessory() const { return m_accessory; }

private:
    ModalTextField *m_field;
    ModalSectionHeader *m_title = nullptr;
    QWidget *m_accessory = nullptr;
};

} // namespace Vostrel
