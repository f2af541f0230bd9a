#pragma once

#include "Vostrel/ui/design/glyphbutton.h"

#include <QtCore/QPointer>

#include <functional>

class QMenu;

namespace Vostrel {

// The share glyph that opens a menu of export choices below itself, its trailing edge on the
// button's; the capsule stays while the menu is open. The menu is made afresh on each click.
class ToolbarExportButton : public GlyphButton
{
    Q_OBJECT
public:
    using PopoverFactory = std::function<QMenu *(QWidget *parent)>;
    explicit ToolbarExportButton(PopoverFactory popover, QWidget *parent = nullptr);

    bool isPopoverPresented() const { return m_popover != nullptr; }
    // The open menu; null while closed.
    QMenu *popover() const { return m_popover; }
    void openPopover();
    // The "ControlLabel" colour of the appearance in force.
    QColor glyphColor() const override;

Q_SIGNALS:
    void popoverPresentedChanged(bool presented);

private:
    PopoverFactory m_factory;
    QPointer<QMenu> m_popover;
};

} // namespace Vostrel
