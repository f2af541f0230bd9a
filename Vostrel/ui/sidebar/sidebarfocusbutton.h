#pragma once

#include "Vostrel/ui/design/glyphbutton.h"

#include <QtCore/QPointer>

namespace Vostrel {

class FocusManager;

// The footer's focus button: the bolt, with a dot in the accent colour at its top-trailing
// corner while a focus session runs or is paused.
class SidebarFocusButton : public GlyphButton
{
    Q_OBJECT
public:
    explicit SidebarFocusButton(FocusManager *focus, QWidget *parent = nullptr);

    bool showsSessionDot() const;
    // Where the dot is drawn, in widget coordinates.
    QRectF sessionDotRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<FocusManager> m_focus;
};

} // namespace Vostrel
