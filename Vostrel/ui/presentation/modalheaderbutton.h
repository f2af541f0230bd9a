#pragma once

#include "Vostrel/ui/design/closebutton.h"

namespace Vostrel {

// A round button in the close-button style showing a symbol: the back chevron and the close
// cross of modal headers.
class ModalHeaderButton : public CloseButton
{
    Q_OBJECT
public:
    explicit ModalHeaderButton(const QString &symbol, QWidget *parent = nullptr);
    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
};

} // namespace Vostrel
