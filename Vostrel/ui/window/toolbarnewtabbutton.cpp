#include "Vostrel/ui/window/toolbarnewtabbutton.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/presentation/custompopover.h"
#include "Vostrel/ui/window/toolbarnewtabpopover.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

ToolbarNewTabButton::ToolbarNewTabButton(NavigationManager *navigation, FeatureManager *features, DataManager *data,
                                         QWidget *parent)
    : GlyphButton(QStringLiteral("ryx.plus.fill"), parent), m_navigation(navigation), m_features(features),
      m_data(data)
{
    setObjectName(QStringLiteral("newTab"));
    setButtonSize(30);
    setScale(11.0 / 13.5);
    setAccessibleName(tr("New Tab"));
    setHelp(tr("New Tab"), QKeySequence(Qt::CTRL | Qt::Key_T).toString(QKeySequence::NativeText));
    connect(this, &GlyphButton::clicked, this, &ToolbarNewTabButton::press);

    const QPointer<NavigationManager> manager = m_navigation;
    auto binding = PresentationBinding::flag([manager] { return manager && manager->hasNewTabPlacement(); },
                                             [manager](bool has) {
                                                 if (manager)
                                                     manager->setHasNewTabPlacement(has);
                                             },
                                             CustomPopover::flagIdentifier());
    const QPointer<ToolbarNewTabButton> self(this);
    m_popover = new CustomPopover(this, std::move(binding), PopoverEdge::bottom, 11, 0, [self](const QString &) -> QWidget * {
        if (!self || !self->m_navigation)
            return nullptr;
        const QPointer<NavigationManager> navigation = self->m_navigation;
        // Each opening starts with an empty query; the chosen page opens where the pending
        // placement says, which the closing picker then clears.
        return new ToolbarNewTabPopover(self->m_navigation, self->m_features, self->m_data,
                                        [navigation](const NavigationPage &page) {
                                            if (navigation)
                                                navigation->openNewTabPage(page);
                                        });
    });
    if (m_navigation)
        connect(m_navigation, &NavigationManager::newTabPlacementChanged, this, &ToolbarNewTabButton::placementChanged);
    placementChanged();
}

void ToolbarNewTabButton::press()
{
    if (m_navigation && m_navigation->newTabPlacement() != NavigationManager::NewTabPlacement::end)
        m_navigation->setNewTabPlacement(NavigationManager::NewTabPlacement::end);
}

void ToolbarNewTabButton::placementChanged()
{
    setHighlighted(m_navigation && m_navigation->hasNewTabPlacement());
    m_popover->sync();
}

} // namespace Vostrel
