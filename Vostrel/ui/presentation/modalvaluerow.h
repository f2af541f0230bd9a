#pragma once

#include "Vostrel/ui/design/styledwidget.h"

class QLabel;

namespace Vostrel {

// A form row: a leading symbol, the title (plain text) taking the remaining width, the value at
// its full single-line width, and a small trailing indicator. A click anywhere on the row,
// gaps included, counts.
class ModalValueRow : public StyledWidget
{
    Q_OBJECT
public:
    ModalValueRow(const QString &title, const QString &symbol, const QString &accessory, QWidget *value,
                  QWidget *parent = nullptr);
    // A text value, shown as plain text.
    ModalValueRow(const QString &title, const QString &symbol, const QString &accessory, const QString &value,
                  QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QWidget *valueView() const { return m_value; }
    QString symbol() const { return m_symbol; }
    QString accessory() const { return m_accessory; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QWidget *m_value;
    QString m_symbol;
    QString m_accessory;
};

} // namespace Vostrel
