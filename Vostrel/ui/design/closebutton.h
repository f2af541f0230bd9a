#pragma once

#include "Vostrel/ui/design/styledwidget.h"

namespace Vostrel {

// The small round close button of sheets, modals, popovers and the search window: an "×" on a
// 19-point circle in a 20 × 20 frame. A quiet one shows its circle only on hover.
class CloseButton : public StyledWidget
{
    Q_OBJECT
public:
    explicit CloseButton(bool isQuiet = false, QWidget *parent = nullptr);

    bool isQuiet() const { return m_quiet; }
    QColor circleColor() const;
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_quiet;
};

} // namespace Vostrel
