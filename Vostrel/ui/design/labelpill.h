#pragma once

#include "Vostrel/ui/design/styledwidget.h"

namespace Vostrel {

// A small capsule badge beside a title (for example the default status in settings rows): the
// whole title on one line, 10 points wider and 2 points taller than the text.
class LabelPill : public StyledWidget
{
    Q_OBJECT
public:
    explicit LabelPill(const QString &title, bool isHighlighted = false, QWidget *parent = nullptr);

    void setHighlighted(bool highlighted);
    QString title() const { return m_title; }
    QColor textColor() const;
    QColor fillColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    bool m_highlighted;
};

} // namespace Vostrel
