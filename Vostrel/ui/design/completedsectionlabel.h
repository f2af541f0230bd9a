#pragma once

#include "Vostrel/ui/design/styledwidget.h"

#include <optional>

namespace Vostrel {

// "Show 12 Completed" / "Hide 12 Completed", padded 7.5 above and below, with an optional
// rounded highlight while the pointer is over it.
class CompletedSectionLabel : public StyledWidget
{
    Q_OBJECT
public:
    CompletedSectionLabel(const QFont &font, std::optional<QColor> foreground, qreal horizontalPadding,
                          std::optional<QString> hoverBackgroundName, QWidget *parent = nullptr);

    static QString text(bool isExpanded, int completedCount);

    void setState(bool isExpanded, int completedCount);
    QString text() const { return text(m_expanded, m_count); }
    QColor hoverFill() const;
    QColor textColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
    std::optional<QColor> m_foreground;
    qreal m_padding;
    std::optional<QString> m_hoverBackground;
    bool m_expanded = false;
    int m_count = 0;
};

} // namespace Vostrel
