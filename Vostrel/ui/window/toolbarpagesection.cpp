#include "Vostrel/ui/window/toolbarpagesection.h"

#include "NoteEditor/editor/noteeditorcontroller.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/calendar/eventcalendar.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/presentedsheet.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/services/notepageexporter.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/notesmanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/helptooltip.h"
#include "Vostrel/values/symbolimages.h"
#include "Vostrel/ui/window/toolbaragentdetailsbutton.h"
#include "Vostrel/ui/window/toolbardatenavigation.h"
#include "Vostrel/ui/window/toolbardotsbutton.h"
#include "Vostrel/ui/window/toolbarexportbutton.h"
#include "Vostrel/ui/window/toolbarexportbuttonpopover.h"
#include "Vostrel/ui/window/toolbarlayoutmenu.h"
#include "Vostrel/ui/window/toolbarnoteexportpopover.h"
#include "Vostrel/ui/window/toolbarnoteslayoutcontrol.h"
#include "Vostrel/ui/window/toolbarnewitembutton.h"

#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>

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

QString providerName(MeetingProvider provider)
{
    switch (provider) {
    case MeetingProvider::googleMeet:
        return QStringLiteral("Google Meet");
    case MeetingProvider::zoom:
        return QStringLiteral("Zoom");
    case MeetingProvider::microsoftTeams:
        return QStringLiteral("Microsoft Teams");
    case MeetingProvider::faceTime:
        return QStringLiteral("FaceTime");
    case MeetingProvider::none:
        break;
    }
    return QStringLiteral("None");
}

QString logoName(MeetingProvider provider)
{
    switch (provider) {
    case MeetingProvider::googleMeet:
        return QStringLiteral("GoogleMeetMarkLogo");
    case MeetingProvider::zoom:
        return QStringLiteral("ZoomMarkLogo");
    case MeetingProvider::microsoftTeams:
        return QStringLiteral("MicrosoftTeamsMarkLogo");
    case MeetingProvider::faceTime:
        return QStringLiteral("FacetimeMarkLogo");
    case MeetingProvider::none:
        break;
    }
    return {};
}

// The calendar's steps follow its layout: a day, a week, a month or the grid's day count.
Platform::Date steppedCalendarDate(const CalendarLayout &layout, const Platform::Date &date, int steps)
{
    if (layout.isMonth())
        return steppedDate(Frequency::monthly, date, steps);
    const qint64 days = layout.days().value_or(1);
    if (days == 7)
        return steppedDate(Frequency::weekly, date, steps);
    return steppedDate(Frequency::daily, date, int(days * steps));
}

QString calendarLayoutSymbol(const CalendarLayout &layout)
{
    if (layout.isMonth())
        return QStringLiteral("ryx.square.grid.fill");
    return layout.days().value_or(1) == 1 ? QStringLiteral("ryx.rectangle.topbar.fill")
                                          : QStringLiteral("ryx.square.split.fill");
}

} // namespace

QString ToolbarPageSection::calendarsLabel(qsizetype count)
{
    return count == 1 ? tr("1 Calendar") : tr("%1 Calendars").arg(count);
}

QString ToolbarPageSection::meetHelpText(MeetingProvider provider)
{
    return QStringLiteral("New ") + providerName(provider);
}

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
    connectManagers();
    rebuild();
}

void ToolbarPageSection::connectManagers()
{
    if (DataManager *data = m_managers.data) {
        connect(data, &DataManager::visibleCalendarsChanged, this, &ToolbarPageSection::updateCalendarsButton);
        connect(data, &DataManager::allCalendarsChanged, this, &ToolbarPageSection::updateCalendarsButton);
    }
    if (CalendarManager *calendar = m_managers.calendar) {
        connect(calendar, &CalendarManager::selectedDateChanged, this, &ToolbarPageSection::updateDateNavigation);
        connect(calendar, &CalendarManager::layoutChanged, this, &ToolbarPageSection::updateDateNavigation);
        connect(calendar, &CalendarManager::isRefreshingChanged, this, &ToolbarPageSection::updateCalendarsButton);
        // The meet button comes and goes with the preferred provider.
        connect(calendar, &CalendarManager::meetingProviderChanged, this, &ToolbarPageSection::rebuild);
    }
    if (AnalyticsManager *analytics = m_managers.analytics) {
        connect(analytics, &AnalyticsManager::selectedDateChanged, this, &ToolbarPageSection::updateDateNavigation);
        connect(analytics, &AnalyticsManager::selectedFrequencyChanged, this, &ToolbarPageSection::updateDateNavigation);
    }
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
    m_notesLayout = nullptr;
    m_listsButton = nullptr;
    m_newItem = nullptr;
    m_dateNavigation = nullptr;
    m_meetButton = nullptr;
    m_calendarsButton = nullptr;
    m_agentDetailsButton = nullptr;
    m_exportButton = nullptr;
    if (m_notePageExporter) {
        // Later, as a save dialog of its own may still be open.
        m_notePageExporter->detach();
        m_notePageExporter->deleteLater();
    }
    m_notePageExporter = nullptr;
    m_shown.clear();

    std::optional<NavigationPage> page;
    if (navigation) {
        if (const auto pane = navigation->focusedPane())
            page = pane->page;
    }
    const auto enabled = [this](Feature feature) { return isEnabled(feature); };
    const QList<Control> wanted = controls(page, enabled);
    m_onCalendar = page && page->kind() == NavigationPage::Kind::calendar;
    // Controls whose managers this build lacks are left out, and so is the meet button without
    // a preferred provider; a separator stays only between two shown controls.
    const auto buildable = [this](Control control) {
        switch (control) {
        case Control::layoutMenu:
        case Control::lists:
        case Control::separator:
            return true;
        case Control::notesLayout:
            return m_managers.tasks != nullptr;
        case Control::calendarDateNavigation:
        case Control::calendars:
            return m_managers.calendar != nullptr;
        case Control::meet:
            return m_managers.calendar && m_managers.calendar->meetingProvider() != MeetingProvider::none;
        case Control::analyticsDateNavigation:
        case Control::analyticsExport:
            return m_managers.analytics != nullptr;
        case Control::agentDetails:
            return m_managers.agents != nullptr;
        case Control::noteExport:
            return m_managers.notes != nullptr;
        default:
            return false;
        }
    };
    QList<Control> built;
    for (Control control : wanted) {
        if (buildable(control))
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
        case Control::notesLayout:
            m_notesLayout = new ToolbarNotesLayoutControl(m_managers.tasks, this);
            m_row->addWidget(m_notesLayout);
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
        case Control::calendarDateNavigation:
        case Control::analyticsDateNavigation: {
            ToolbarDateNavigation::Actions actions;
            if (control == Control::calendarDateNavigation) {
                actions.step = [this](int steps) {
                    if (CalendarManager *calendar = m_managers.calendar)
                        calendar->setSelectedDate(steppedCalendarDate(calendar->layout(), calendar->selectedDate(), steps));
                };
                actions.today = [this] {
                    if (m_managers.calendar)
                        m_managers.calendar->setSelectedDate(Platform::Date::now());
                };
            } else {
                actions.step = [this](int steps) {
                    if (AnalyticsManager *analytics = m_managers.analytics)
                        analytics->setSelectedDate(steppedDate(analytics->selectedFrequency(), analytics->selectedDate(), steps));
                };
                actions.today = [this] {
                    if (m_managers.analytics)
                        m_managers.analytics->setSelectedDate(Platform::Date::now());
                };
            }
            m_dateNavigation = new ToolbarDateNavigation(std::move(actions), this);
            m_row->addWidget(m_dateNavigation);
            updateDateNavigation();
            break;
        }
        case Control::meet: {
            auto *button = new ToolbarDotsButton(this);
            button->setText(tr("Meet"));
            button->setObjectName(QStringLiteral("meetButton"));
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            m_meetButton = button;
            connect(button, &QAbstractButton::clicked, this, [this] {
                // The provider preferred at the moment of the click.
                if (m_managers.calendar)
                    startMeeting(m_managers.calendar->meetingProvider());
            });
            connect(button, &QWidget::customContextMenuRequested, this, [this, button](const QPoint &at) {
                QMenu *menu = buildMeetMenu(this);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(button->mapToGlobal(at));
            });
            // The shortcut lives with the button, so it exists only while the button shows.
            auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), button);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
            m_row->addWidget(button);
            updateMeetButton();
            break;
        }
        case Control::calendars:
            m_calendarsButton = new ToolbarDotsButton(this);
            m_calendarsButton->setObjectName(QStringLiteral("calendarsButton"));
            HelpTooltip::install(m_calendarsButton,
                                 HelpTooltipContent{tr("Calendars"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F).toString(QKeySequence::NativeText)});
            connect(m_calendarsButton, &QAbstractButton::clicked, this, [this] {
                if (m_managers.navigation)
                    m_managers.navigation->setPresentedSheet(PresentedSheet::calendarSettings());
            });
            {
                // The key its tooltip names, live while the button shows.
                auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), m_calendarsButton);
                shortcut->setContext(Qt::WindowShortcut);
                connect(shortcut, &QShortcut::activated, m_calendarsButton, &QAbstractButton::click);
            }
            m_row->addWidget(m_calendarsButton);
            updateCalendarsButton();
            break;
        case Control::agentDetails:
            m_agentDetailsButton = new ToolbarAgentDetailsButton(m_managers.agents, this);
            m_row->addWidget(m_agentDetailsButton);
            break;
        case Control::analyticsExport:
            m_exportButton = new ToolbarExportButton(
                [this](QWidget *parent) -> QMenu * {
                    return new ToolbarExportButtonPopover(
                        [self = QPointer(this)](AnalyticsExport::Format format) {
                            if (self)
                                self->exportAnalytics(int(format));
                        },
                        parent);
                },
                this);
            m_row->addWidget(m_exportButton);
            break;
        case Control::noteExport: {
            // Until the block editor opens notes, the note page's stored note is exported in
            // the editor's place.
            Note *note = page ? page->noteObject() : nullptr;
            NoteEditor::NoteStore *store = m_managers.data ? m_managers.data->noteStore() : nullptr;
            if (note && store) {
                m_notePageExporter = new NotePageExporter(store, QUuid::fromString(note->id()), this);
                m_notePageExporter->attach(m_managers.notes->editorController());
                connect(m_notePageExporter, &NotePageExporter::exportFailed, this, &ToolbarPageSection::reportExportFailure);
            }
            m_exportButton = new ToolbarExportButton(
                [notes = QPointer(m_managers.notes)](QWidget *parent) -> QMenu * {
                    return new ToolbarNoteExportPopover(notes, parent);
                },
                this);
            m_row->addWidget(m_exportButton);
            break;
        }
        default:
            break;
        }
        m_shown.append(control);
    }
    if (showsNewItemButton(enabled)) {
        m_newItem = new ToolbarNewItemButton(navigation, m_managers.tasks, m_managers.features, this);
        if (CalendarManager *calendar = m_managers.calendar) {
            m_newItem->setRowAction(ToolbarNewItemButton::Row::event, [calendar = QPointer(calendar)] {
                if (calendar)
                    calendar->newEvent();
            });
        }
        if (AnalyticsManager *analytics = m_managers.analytics) {
            m_newItem->setRowAction(ToolbarNewItemButton::Row::session, [analytics = QPointer(analytics)] {
                if (analytics)
                    analytics->setFocusSegmentModalMode(FocusSegmentModalMode::create());
            });
        }
        if (NotesManager *notes = m_managers.notes) {
            m_newItem->setRowAction(ToolbarNewItemButton::Row::note, [notes = QPointer(notes), this] {
                if (!notes)
                    return;
                // The list whose items page is focused, none elsewhere.
                List *list = nullptr;
                if (m_managers.tasks) {
                    const std::optional<ItemCollection> collection = m_managers.tasks->currentItemCollection();
                    if (collection && collection->kind() == ItemCollection::Kind::list)
                        list = collection->listObject();
                }
                notes->createNote(list);
            });
        }
        m_row->addWidget(m_newItem);
    }
    applyCompact();
    updateGeometry();
    Q_EMIT controlsChanged();
}

void ToolbarPageSection::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    applyCompact();
    updateGeometry();
}

void ToolbarPageSection::applyCompact()
{
    for (ToolbarDotsButton *button : {m_listsButton, m_calendarsButton}) {
        if (button)
            button->setCompact(m_compact);
    }
    if (auto *meet = qobject_cast<ToolbarDotsButton *>(m_meetButton))
        meet->setCompact(m_compact);
    if (m_dateNavigation)
        m_dateNavigation->setCompact(m_compact);
}

int ToolbarPageSection::widthFor(bool compact)
{
    const bool was = m_compact;
    m_compact = compact;
    applyCompact();
    m_row->invalidate();
    const int width = m_row->sizeHint().width();
    m_compact = was;
    applyCompact();
    m_row->invalidate();
    return width;
}

void ToolbarPageSection::exportAnalytics(int format)
{
    if (!m_managers.analytics)
        return;
    const auto saved = m_managers.analytics->exportFocusReport(AnalyticsExport::Format(format));
    if (!saved)
        reportExportFailure(saved.error().message);
}

void ToolbarPageSection::reportExportFailure(const QString &message)
{
    Q_EMIT exportFailed(message);
    if (m_managers.toasts)
        m_managers.toasts->setToast(ToastType::failure(tr("Export Failed"), message));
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

void ToolbarPageSection::updateCalendarsButton()
{
    if (!m_calendarsButton || !m_managers.data)
        return;
    const QList<EventCalendar> &visible = m_managers.data->visibleCalendars();
    QList<QColor> colors;
    for (const EventCalendar &calendar : EventCalendar::groupedBySource(m_managers.data->allCalendars())) {
        if (colors.size() == 3)
            break;
        if (visible.contains(calendar))
            colors.append(QColor::fromString(calendar.storeCalendar().colorName));
    }
    m_calendarsButton->setColors(colors);
    m_calendarsButton->setText(calendarsLabel(visible.size()));
    m_calendarsButton->setBusy(m_managers.calendar && m_managers.calendar->isRefreshing());
    m_calendarsButton->setAccessibleName(m_calendarsButton->text());
}

void ToolbarPageSection::updateDateNavigation()
{
    if (!m_dateNavigation)
        return;
    QList<ToolbarDateNavigation::Period> periods;
    if (m_onCalendar) {
        CalendarManager *calendar = m_managers.calendar;
        if (!calendar)
            return;
        for (const CalendarLayout &layout : {CalendarLayout::timeGrid(1), CalendarLayout::timeGrid(7), CalendarLayout::month()}) {
            periods.append({layout.title(),
                            [calendar = QPointer(calendar), layout] {
                                if (calendar)
                                    calendar->setLayout(layout);
                            },
                            calendar->layout() == layout, calendarLayoutSymbol(layout)});
        }
        // The shown range: the selected date's period under the current layout.
        const QDate selected = calendar->selectedDate().toLocalDateTime().date();
        const QDate today = Platform::Date::now().toLocalDateTime().date();
        m_dateNavigation->setPeriods(periods);
        m_dateNavigation->setIsCurrentPeriod(calendar->layout().isSamePeriod(selected, today));
        return;
    }
    AnalyticsManager *analytics = m_managers.analytics;
    if (!analytics)
        return;
    for (Frequency frequency : allFrequencies) {
        periods.append({tabTitle(frequency),
                        [analytics = QPointer(analytics), frequency] {
                            if (analytics)
                                analytics->setSelectedFrequency(frequency);
                        },
                        analytics->selectedFrequency() == frequency, toolbarSymbol(frequency)});
    }
    m_dateNavigation->setPeriods(periods);
    m_dateNavigation->setIsCurrentPeriod(analytics->isShowingCurrentPeriod());
}

void ToolbarPageSection::updateMeetButton()
{
    if (!m_meetButton || !m_managers.calendar)
        return;
    const MeetingProvider provider = m_managers.calendar->meetingProvider();
    m_meetButton->setAccessibleName(meetHelpText(provider));
    m_meetButton->setIcon(SymbolImages::icon(SymbolImages::Catalogue::logo, logoName(provider)));
    HelpTooltip::install(m_meetButton, HelpTooltipContent{meetHelpText(provider),
                                                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M).toString(QKeySequence::NativeText)});
}

QMenu *ToolbarPageSection::buildMeetMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("meetMenu"));
    menu->addSection(tr("Start Instant Meeting"));
    for (MeetingProvider provider : meetingLinkProviders()) {
        QAction *action = menu->addAction(SymbolImages::icon(SymbolImages::Catalogue::logo, logoName(provider)),
                                          providerName(provider));
        action->setObjectName(toString(provider));
        connect(action, &QAction::triggered, this, [self = QPointer(this), provider] {
            if (self)
                self->startMeeting(provider);
        });
    }
    return menu;
}

void ToolbarPageSection::startMeeting(MeetingProvider provider)
{
    if (!m_managers.calendar)
        return;
    if (const auto opened = m_managers.calendar->openNewMeeting(provider); !opened) {
        Q_EMIT meetingFailed(opened.error());
        if (m_meetButton)
            QToolTip::showText(m_meetButton->mapToGlobal(QPoint(0, m_meetButton->height() + 4)), opened.error(), m_meetButton);
    }
}

} // namespace Vostrel
