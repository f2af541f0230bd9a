#include "Vostrel/ui/window/toolbarpagesection.h"

#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/presentedsheet.h"
#include "Vostrel/records/list.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/colorasset.h"
#include "Vostrel/ui/design/theme.h"
#include "Vostrel/ui/presentation/helptooltip.h"
#include "Vostrel/ui/window/toolbardotsbutton.h"
#include "Vostrel/ui/window/toolbarlayoutmenu.h"
#include "Vostrel/ui/window/toolbarnewitembutton.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

namespace Vostrel {

namespace {

// A thin vertical rule between groups of page controls, 15 high.
class ToolbarSeparator : public QWidget
{
public:
    explicit ToolbarSeparator(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("toolbarSeparator"));
        setFixedSize(1, 15);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::named(u"Border1", Theme::scheme(this)));
    }
};

} // namespace

QList<ToolbarPageSection::Control> ToolbarPageSection::controls(const std::optional<NavigationPage> &page,
                                                                const std::function<bool(Feature)> &isEnabled)
{
    if (!page)
        return {};
    const auto on = [&isEnabled](Feature feature) { return isEnabled && isEnabled(feature); };
    switch (page->kind()) {
    case NavigationPage::Kind::items: {
        const std::optional<ItemCollection> collection = page->collection();
        if (collection && collection->kind() == ItemCollection::Kind::notes)
            return {Control::notesLayout};
        if (collection && collection->kind() == ItemCollection::Kind::completed)
            return {};
        return on(Feature::tasks) ? QList<Control>{Control::layoutMenu} : QList<Control>{};
    }
    case NavigationPage::Kind::note:
        return {Control::noteExport};
    case NavigationPage::Kind::agent:
        return {Control::agentDetails};
    case NavigationPage::Kind::group:
        return {};
    case NavigationPage::Kind::calendar:
        return {Control::calendarDateNavigation, Control::separator, Control::meet, Control::calendars};
    case NavigationPage::Kind::analytics:
        return {Control::analyticsDateNavigation, Control::separator, Control::lists, Control::separator,
                Control::analyticsExport};
    }
    return {};
}

bool ToolbarPageSection::showsNewItemButton(const std::function<bool(Feature)> &isEnabled)
{
    if (!isEnabled)
        return false;
    return isEnabled(Feature::tasks) || isEnabled(Feature::notes) || isEnabled(Feature::calendar)
        || isEnabled(Feature::timeTracking);
}

ToolbarPageSection::ToolbarPageSection(const Managers &managers, QWidget *parent)
    : QWidget(parent), m_managers(managers)
{
    setObjectName(QStringLiteral("toolbarPageSection"));
    // The controls keep their ideal width; the tab strip before them takes what is left.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(13);

    if (NavigationManager *navigation = m_managers.navigation) {
        connect(navigation, &NavigationManager::selectedTabChanged, this, &ToolbarPageSection::rebuild);
        connect(navigation, &NavigationManager::tabsChanged, this, &ToolbarPageSection::rebuild);
    }
    if (m_managers.features)
        connect(m_managers.features, &FeatureManager::featuresChanged, this, &ToolbarPageSection::rebuild);
    if (m_managers.data)
        connect(m_managers.data, &DataManager::allListsChanged, this, &ToolbarPageSection::updateListsButton);
    rebuild();
}

bool ToolbarPageSection::isEnabled(Feature feature) const
{
    return !m_managers.features || m_managers.features->isEnabled(feature);
}

void ToolbarPageSection::rebuild()
{
    NavigationManager *navigation = m_managers.navigation;
    // The focused pane of the selected tab: follow its panes and focus too.
    if (NavigationTab *tab = navigation ? navigation->selectedTab() : nullptr; tab != m_watchedTab) {
        if (m_watchedTab)
            disconnect(m_watchedTab, nullptr, this, nullptr);
        m_watchedTab = tab;
        if (tab) {
            connect(tab, &NavigationTab::panesChanged, this, &ToolbarPageSection::rebuild);
            connect(tab, &NavigationTab::focusedPaneIdChanged, this, &ToolbarPageSection::rebuild);
        }
    }
    while (QLayoutItem *item = m_row->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Gone at once; deleted once its events are done.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_layoutMenu = nullptr;
    m_listsButton = nullptr;
    m_newItem = nullptr;
    m_shown.clear();

    std::optional<NavigationPage> page;
    if (navigation) {
        if (const auto pane = navigation->focusedPane())
            page = pane->page;
    }
    const auto enabled = [this](Feature feature) { return isEnabled(feature); };
    const QList<Control> wanted = controls(page, enabled);
    // Controls whose managers this build lacks (date navigation, export, agent details, meet,
    // calendars, notes layout) are left out; a separator stays only between two shown controls.
    QList<Control> built;
    for (Control control : wanted) {
        if (control == Control::layoutMenu || control == Control::lists || control == Control::separator)
            built.append(control);
    }
    while (!built.isEmpty() && built.first() == Control::separator)
        built.removeFirst();
    while (!built.isEmpty() && built.last() == Control::separator)
        built.removeLast();
    for (qsizetype i = built.size() - 1; i > 0; --i) {
        if (built.at(i) == Control::separator && built.at(i - 1) == Control::separator)
            built.removeAt(i);
    }
    for (Control control : built) {
        switch (control) {
        case Control::layoutMenu:
            m_layoutMenu = new ToolbarLayoutMenu(m_managers.tasks, m_managers.data, m_managers.workspaces, this);
            m_row->addWidget(m_layoutMenu);
            break;
        case Control::lists:
            m_listsButton = new ToolbarDotsButton(this);
            m_listsButton->setObjectName(QStringLiteral("listsButton"));
            HelpTooltip::install(m_listsButton, HelpTooltipContent{tr("Lists"), std::nullopt});
            connect(m_listsButton, &QAbstractButton::clicked, this, [this] {
                if (m_managers.navigation)
                    m_managers.navigation->setPresentedSheet(PresentedSheet::analyticsFilter());
            });
            m_row->addWidget(m_listsButton);
            updateListsButton();
            break;
        case Control::separator:
            m_row->addWidget(new ToolbarSeparator(this));
            break;
        default:
            break;
        }
        m_shown.append(control);
    }
    if (showsNewItemButton(enabled)) {
        m_newItem = new ToolbarNewItemButton(navigation, m_managers.tasks, m_managers.features, this);
        m_row->addWidget(m_newItem);
    }
    updateGeometry();
}

void ToolbarPageSection::updateListsButton()
{
    if (!m_listsButton || !m_managers.data)
        return;
    const QList<List *> lists = ToolbarDotsButton::analyticsLists(m_managers.data->allLists().values());
    QList<QColor> colors;
    const ColorScheme scheme = Theme::scheme(this);
    for (qsizetype i = 0; i < std::min<qsizetype>(3, lists.size()); ++i)
        colors.append(color(lists.at(i)->color(), scheme));
    m_listsButton->setColors(colors);
    m_listsButton->setText(ToolbarDotsButton::listsLabel(lists.size()));
    m_listsButton->setAccessibleName(m_listsButton->text());
}

} // namespace Vostrel
