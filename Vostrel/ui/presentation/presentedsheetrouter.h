#pragma once

#include "Vostrel/navigation/presentedsheet.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QWidget;

namespace Vostrel {

class CustomSheet;
class NavigationManager;

// Shows the application-wide sheet the navigation manager's `presentedSheet` names, as a sheet
// over the main window, and clears it when the sheet closes. Each case's view is registered by
// the view that owns it; a case without one opens nothing and is cleared at once. The home
// settings case opens the settings view on its general page. Identity is the case alone, so a
// new payload for the open case keeps the open view.
class PresentedSheetRouter : public QObject
{
    Q_OBJECT
public:
    using Route = std::function<QWidget *(const PresentedSheet &sheet)>;

    PresentedSheetRouter(NavigationManager *navigation, QWidget *presentingView);

    void setRoute(PresentedSheet::Kind kind, Route route);
    // The view a case is shown with; nullptr when none is registered.
    QWidget *build(const PresentedSheet &sheet) const;
    CustomSheet *sheet() const { return m_sheet; }

private:
    QPointer<NavigationManager> m_navigation;
    CustomSheet *m_sheet;
    QHash<int, Route> m_routes;
};

} // namespace Vostrel
