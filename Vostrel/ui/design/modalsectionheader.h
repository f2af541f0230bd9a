#pragma once

#include <QtWidgets/QLabel>

namespace Vostrel {

// The section title of modals: plain text exactly as given (never upper-cased or read as rich
// text), in the subheadline font and the secondary colour.
class ModalSectionHeader : public QLabel
{
    Q_OBJECT
public:
    explicit ModalSectionHeader(const QString &title, QWidget *parent = nullptr);

    QColor textColor() const;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void restyle();
};

} // namespace Vostrel
