#pragma once

#include "Vostrel/ui/design/glyphbutton.h"

#include <QtCore/QPointer>

namespace Vostrel {

class CustomPopover;
class DataManager;
class FeatureManager;
class NavigationManager;

// The plus after the tab strip. It asks the navigation manager for a new tab at the end; while
// any new-tab placement is pending, the page picker hangs below it and the button stays lit.
// Picking a page opens it where the placement says; closing the picker clears the placement.
class ToolbarNewTabButton : public GlyphButton
{
    Q_OBJECT
public:
    ToolbarNewTabButton(NavigationManager *navigation, FeatureManager *features, DataManager *data,
                        QWidget *parent = nullptr);

    CustomPopover *popover() const { return m_popover; }

private:
    void press();
    void placementChanged();

    QPointer<NavigationManager> m_navigation;
    QPointer<FeatureManager> m_features;
    QPointer<DataManager> m_data;
    CustomPopover *m_popover = nullptr;
};

} // namespace Vostrel
