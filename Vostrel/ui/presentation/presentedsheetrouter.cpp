#include "Vostrel/ui/presentation/presentedsheetrouter.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/ui/presentation/customsheet.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

PresentedSheetRouter::PresentedSheetRouter(NavigationManager *navigation, QWidget *presentingView)
    : QObject(presentingView), m_navigation(navigation)
{
    QPointer<NavigationManager> guard(navigation);
    PresentationBinding binding(
        [guard]() -> std::optional<QString> {
            if (guard && guard->presentedSheet())
                return guard->presentedSheet()->id();
            return std::nullopt;
        },
        [guard] {
            if (guard)
                guard->setPresentedSheet(std::nullopt);
        });
    m_sheet = new CustomSheet(presentingView, binding, [this](const QString &) -> QWidget * {
        if (!m_navigation || !m_navigation->presentedSheet())
            return nullptr;
        return build(*m_navigation->presentedSheet());
    });
    if (navigation)
        connect(navigation, &NavigationManager::presentedSheetChanged, m_sheet, &CustomSheet::sync);
}

void PresentedSheetRouter::setRoute(PresentedSheet::Kind kind, Route route)
{
    m_routes.insert(int(kind), std::move(route));
}

QWidget *PresentedSheetRouter::build(const PresentedSheet &sheet) const
{
    if (sheet.kind() == PresentedSheet::Kind::homeSettings) {
        const Route settings = m_routes.value(int(PresentedSheet::Kind::settings));
        return settings ? settings(PresentedSheet::settings(SettingsPage::general)) : nullptr;
    }
    if (sheet.kind() == PresentedSheet::Kind::settings && !sheet.page()) {
        const Route settings = m_routes.value(int(PresentedSheet::Kind::settings));
        return settings ? settings(PresentedSheet::settings(SettingsPage::general)) : nullptr;
    }
    const Route route = m_routes.value(int(sheet.kind()));
    return route ? route(sheet) : nullptr;
}

} // namespace Vostrel
