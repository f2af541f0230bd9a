#pragma once

#include "Vostrel/ui/design/glyphbutton.h"

namespace Vostrel {

// The small plus-glyph button of section and settings headers: a quiet 24-point glyph button,
// its glyph in the secondary colour (light) or "ControlLabel" (dark), with a tooltip below.
class AddButton : public GlyphButton
{
    Q_OBJECT
public:
    AddButton(const QString &tooltip, const QString &symbol = QStringLiteral("ryx.plus"), qreal symbolSize = 13,
              QWidget *parent = nullptr);

    QColor glyphColor() const override;
};

} // namespace Vostrel
