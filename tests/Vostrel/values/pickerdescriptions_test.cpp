#include "Vostrel/values/pickerdescriptions.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentmodel.h"
#include "Vostrel/agents/mcpapp.h"
#include "Vostrel/calendar/eventcalendar.h"
#include "Vostrel/focus/focusitem.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/mapitem.h"
#include "Vostrel/records/recurrence.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskassignee.h"
#include "Vostrel/records/workspacemember.h"
#include "Vostrel/values/appearance.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/datetexts.h"
#include "Vostrel/values/theme.h"
#include "platform/date.h"

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

Icon symbol(const char *name)
{
    return Icon::symbol(QString::fromLatin1(name));
}

std::unique_ptr<List> makeList(const QString &title, std::optional<Icon> icon, ColorAsset colour)
{
    auto list = std::make_unique<List>();
    list->setAutoSaveEnabled(false);
    list->setTitle(title);
    list->setIcon(icon);
    list->setColor(colour);
    return list;
}

std::unique_ptr<Task> makeTask(const QString &title, List *list)
{
    auto task = std::make_unique<Task>();
    task->setAutoSaveEnabled(false);
    task->setTitle(title);
    task->setList(list);
    return task;
}

} // namespace

static_assert(CustomPickerProtocol<Priority>);
static_assert(CustomPickerProtocol<AgentVoice>);
static_assert(CustomPickerProtocol<Platform::Date>);
static_assert(CustomPickerProtocol<std::chrono::duration<double>>);
static_assert(CustomPickerProtocol<List>);
static_assert(!CustomPickerProtocol<QString>);

TEST(PickerDescriptions, EveryKindNamesItsPicker)
{
    struct Case
    {
        QString title;
        Icon icon;
        QString expectedTitle;
        Icon expectedIcon;
    };
    const Case cases[] = {
        {pickerKindTitle<Agent>(), pickerKindIcon<Agent>(), u"Agent"_qs, symbol("ryx.agent.fill")},
        {pickerKindTitle<AgentEffort>(), pickerKindIcon<AgentEffort>(), u"Effort"_qs, symbol("ryx.bolt.fill")},
        {pickerKindTitle<AgentModel>(), pickerKindIcon<AgentModel>(), u"Model"_qs, symbol("ryx.chip.fill")},
        {pickerKindTitle<AgentPermission>(), pickerKindIcon<AgentPermission>(), u"Permissions"_qs,
         symbol("ryx.shield.fill")},
        {pickerKindTitle<AgentVoice>(), pickerKindIcon<AgentVoice>(), u"Voice"_qs, symbol("ryx.waveform")},
        {pickerKindTitle<Platform::Date>(), pickerKindIcon<Platform::Date>(), u"Date"_qs, symbol("ryx.calendar.fill")},
        {pickerKindTitle<std::chrono::duration<double>>(), pickerKindIcon<std::chrono::duration<double>>(),
         u"Duration"_qs, symbol("ryx.clock")},
        {pickerKindTitle<EventCalendar>(), pickerKindIcon<EventCalendar>(), u"Calendar"_qs, Icon::circle()},
        {pickerKindTitle<FocusItem>(), pickerKindIcon<FocusItem>(), u"Focus Item"_qs, symbol("ryx.viewfinder")},
        {pickerKindTitle<MapItem>(), pickerKindIcon<MapItem>(), u"Location"_qs, symbol("ryx.mappin")},
        {pickerKindTitle<NavigationPage>(), pickerKindIcon<NavigationPage>(), u"Page"_qs, symbol("ryx.doc.text")},
        {pickerKindTitle<Priority>(), pickerKindIcon<Priority>(), u"Priority"_qs, symbol("ryx.flag.fill")},
        {pickerKindTitle<Recurrence>(), pickerKindIcon<Recurrence>(), u"Recurrence"_qs, symbol("ryx.arrow.rotate")},
        {pickerKindTitle<Status>(), pickerKindIcon<Status>(), u"Status"_qs, symbol("ryx.circle.half.inset")},
        {pickerKindTitle<TaskAssignee>(), pickerKindIcon<TaskAssignee>(), u"Assignee"_qs, symbol("ryx.user.fill")},
        {pickerKindTitle<WorkspaceMember>(), pickerKindIcon<WorkspaceMember>(), u"Assignee"_qs,
         symbol("ryx.user.fill")},
        {pickerKindTitle<List>(), pickerKindIcon<List>(), u"List"_qs, symbol("ryx.doc.text")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.title, c.expectedTitle);
        EXPECT_EQ(c.icon, c.expectedIcon) << c.expectedTitle.toStdString();
    }
}

TEST(PickerDescriptions, AnAgentWithoutANameIsLabelledNewAgentButTitledByItsTitle)
{
    Agent::Values values;
    values.title = u"Researcher"_qs;
    Agent unnamed(values);
    EXPECT_EQ(pickerEntryTitle(unnamed), u"Researcher"_qs);
    EXPECT_EQ(pickerSelectedTitle(unnamed), u"New Agent"_qs);
    EXPECT_EQ(pickerSelectedIcon(unnamed), Icon::agentAvatar(unnamed.avatar()));
    // Its row shows the kind's icon; only the chosen label shows the avatar.
    EXPECT_EQ(pickerEntryIcon(unnamed), symbol("ryx.agent.fill"));
    values.name = u"Iris"_qs;
    Agent named(values);
    EXPECT_EQ(pickerSelectedTitle(named), u"Iris"_qs);

    EXPECT_EQ(pickerEntryTitle(TaskAssignee::agent(&unnamed)), u"New Agent"_qs);
    EXPECT_EQ(pickerEntryTitle(TaskAssignee::agent(&named)), u"Iris"_qs);
    EXPECT_EQ(taskAssigneeIcon(TaskAssignee::agent(&named)), Icon::agentAvatar(named.avatar()));
}

TEST(PickerDescriptions, FocusItemsOfTasksAndLists)
{
    auto plain = makeList(u"Errands"_qs, std::nullopt, ColorAsset::brightBlue);
    auto iconic = makeList(u""_qs, Icon::emoji(u"🏠"_qs), ColorAsset::vividPink);
    auto loose = makeTask(u"Call bank"_qs, nullptr);
    auto filed = makeTask(u"Buy milk"_qs, plain.get());

    const FocusItem inboxTask = FocusItem::task(loose.get());
    EXPECT_EQ(pickerEntryTitle(inboxTask), u"Call bank"_qs);
    EXPECT_EQ(pickerEntrySubtitle(inboxTask), std::optional<QString>(u"Inbox"_qs));
    EXPECT_EQ(pickerEntryIcon(inboxTask), std::nullopt);
    EXPECT_EQ(pickerTint(inboxTask), std::nullopt);
    EXPECT_EQ(pickerEntrySubtitle(FocusItem::task(filed.get())), std::optional<QString>(u"Errands"_qs));

    const FocusItem plainList = FocusItem::list(plain.get());
    EXPECT_EQ(pickerEntrySubtitle(plainList), std::nullopt);
    EXPECT_EQ(pickerEntryIcon(plainList), symbol("ryx.checklist.fill"));
    EXPECT_EQ(pickerSelectedIcon(plainList), symbol("ryx.checklist.fill"));
    EXPECT_EQ(pickerTint(plainList), std::optional<QColor>(color(ColorAsset::brightBlue)));
    const FocusItem untitled = FocusItem::list(iconic.get());
    EXPECT_EQ(pickerEntryTitle(untitled), iconic->displayTitle());
    EXPECT_EQ(pickerEntryIcon(untitled), Icon::emoji(u"🏠"_qs));
}

TEST(PickerDescriptions, PrioritiesAreTitledAndTintedByImportance)
{
    const ColorScheme scheme = Appearance::shared().colorScheme();
    QColor faintPrimary = Theme::primary(scheme);
    faintPrimary.setAlphaF(faintPrimary.alphaF() * 0.3);
    struct Case
    {
        Priority priority;
        QString title;
        QColor tint;
    };
    const Case cases[] = {
        {Priority::critical, u"Critical"_qs, Theme::systemRed(scheme)},
        {Priority::important, u"Important"_qs,
         scheme == ColorScheme::dark ? QColor(255, 159, 10) : QColor(255, 149, 0)},
        {Priority::low, u"Low"_qs, faintPrimary},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pickerEntryTitle(c.priority), c.title);
        EXPECT_EQ(pickerEntryIcon(c.priority), symbol("ryx.flag.fill"));
        EXPECT_EQ(pickerSelectedIcon(c.priority), symbol("ryx.flag.fill"));
        EXPECT_EQ(pickerTint(c.priority), std::optional<QColor>(c.tint)) << c.title.toStdString();
    }
    // Low is the primary text colour made faint, not a named colour at full strength.
    EXPECT_LT(pickerTint(Priority::low)->alphaF(), 0.5);
}

TEST(PickerDescriptions, StatusesShowTheirCategorySymbol)
{
    const std::pair<StatusCategory, const char *> cases[] = {
        {StatusCategory::notStarted, "ryx.circle"},
        {StatusCategory::active, "ryx.circle.half.inset"},
        {StatusCategory::review, "ryx.circle.dot"},
        {StatusCategory::done, "ryx.checkmark.circle.fill"},
        {StatusCategory::cancelled, "ryx.xmark.circle.fill"},
    };
    for (const auto &[category, name] : cases) {
        Status status(u"ws"_qs, category, u"Mine"_qs, false);
        status.setAutoSaveEnabled(false);
        EXPECT_EQ(pickerEntryTitle(status), u"Mine"_qs);
        EXPECT_EQ(pickerEntryIcon(status), symbol(name));
        EXPECT_EQ(pickerSelectedTitle(status), u"Mine"_qs);
        EXPECT_EQ(pickerSelectedIcon(status), symbol(name));
    }
}

TEST(PickerDescriptions, AgentSettingsKinds)
{
    EXPECT_EQ(pickerEntryTitle(AgentPermission::askBeforeActing), u"Ask Before Acting"_qs);
    EXPECT_EQ(pickerEntryIcon(AgentPermission::askBeforeActing), symbol("ryx.hand.raised.fill"));
    EXPECT_EQ(pickerEntryTitle(AgentPermission::fullAccess), u"Full Access"_qs);
    EXPECT_EQ(pickerEntryIcon(AgentPermission::fullAccess), symbol("ryx.key.fill"));

    const std::pair<AgentVoice, const char *> voices[] = {
        {AgentVoice::erato, "Airy"},   {AgentVoice::helios, "Lively"},    {AgentVoice::castor, "Clear"},
        {AgentVoice::rhea, "Steady"},  {AgentVoice::ares, "Energetic"},   {AgentVoice::mira, "Fresh"},
        {AgentVoice::orion, "Grounded"}, {AgentVoice::eos, "Radiant"},
    };
    for (const auto &[voice, character] : voices) {
        EXPECT_EQ(pickerEntrySubtitle(voice), std::optional<QString>(QString::fromLatin1(character)));
        EXPECT_EQ(pickerEntryTitle(voice).toLower(), toString(voice));
        EXPECT_TRUE(pickerEntryTitle(voice).front().isUpper());
    }
    EXPECT_EQ(pickerEntryTitle(AgentEffort::high), title(AgentEffort::high));

    const std::pair<AgentModel::Maker, const char *> makers[] = {
        {AgentModel::Maker::openAI, "OpenAILogo"}, {AgentModel::Maker::anthropic, "ClaudeLogo"},
        {AgentModel::Maker::google, "GeminiLogo"}, {AgentModel::Maker::xAI, "GrokLogo"},
        {AgentModel::Maker::moonshot, "KimiLogo"}, {AgentModel::Maker::miniMax, "MiniMaxLogo"},
        {AgentModel::Maker::cursor, "CursorLogo"},
    };
    for (const auto &[maker, logo] : makers) {
        const AgentModel model{u"m"_qs, u"Some Model"_qs, maker};
        EXPECT_EQ(pickerEntryTitle(model), u"Some Model"_qs);
        EXPECT_EQ(pickerEntryIcon(model), Icon::logo(QString::fromLatin1(logo)));
        EXPECT_EQ(pickerSelectedIcon(model), Icon::logo(QString::fromLatin1(logo)));
    }
}

TEST(PickerDescriptions, PeopleAndOutsideAgents)
{
    WorkspaceMember named;
    named.firstName = u"Ada"_qs;
    named.lastName = u"Lovelace"_qs;
    named.email = u"ada@example.com"_qs;
    named.photoURL = QUrl(u"https://example.com/ada.png"_qs);
    WorkspaceMember nameless;
    nameless.email = u"who@example.com"_qs;

    EXPECT_EQ(pickerEntryTitle(named), *named.fullName());
    EXPECT_EQ(pickerEntryTitle(nameless), u"who@example.com"_qs);
    EXPECT_EQ(pickerEntryIcon(named), Icon::avatar(named.photoURL, named.initial()));
    EXPECT_EQ(pickerEntryTitle(TaskAssignee::member(nameless)), u"who@example.com"_qs);
    EXPECT_EQ(taskAssigneeIcon(TaskAssignee::member(named)), Icon::avatar(named.photoURL, named.initial()));
    EXPECT_EQ(pickerSelectedIcon(TaskAssignee::member(named)), taskAssigneeIcon(TaskAssignee::member(named)));

    const TaskAssignee known = TaskAssignee::mcpAgent(u"Claude"_qs, MCPApp(MCPApp::claude));
    const TaskAssignee unknown = TaskAssignee::mcpAgent(u"Homebrew bot"_qs);
    EXPECT_EQ(pickerEntryTitle(known), u"Claude"_qs);
    EXPECT_EQ(taskAssigneeIcon(known), MCPApp(MCPApp::claude).icon());
    EXPECT_EQ(taskAssigneeIcon(unknown), symbol("ryx.plug.fill"));
}

TEST(PickerDescriptions, PlacesDurationsDatesAndRecurrences)
{
    const MapItem nameless(std::nullopt, std::nullopt);
    EXPECT_EQ(pickerEntryTitle(nameless), QString());
    EXPECT_EQ(pickerEntryTitle(MapItem(std::nullopt, u"Café"_qs)), u"Café"_qs);

    const std::chrono::duration<double> ninety = 90min;
    EXPECT_EQ(pickerEntryTitle(ninety), formatDurationLong(ninety));
    EXPECT_NE(pickerEntryTitle(ninety), pickerEntryTitle(std::chrono::duration<double>(30min)));
    EXPECT_EQ(pickerEntryTitle(Platform::Date::now()), u"Date"_qs);

    const Recurrence weekly(Recurrence::Frequency::weekly);
    EXPECT_EQ(pickerEntryTitle(weekly), weekly.displayText());

    Platform::StoredCalendar stored;
    stored.identifier = u"cal"_qs;
    stored.title = u"Work"_qs;
    stored.colorName = u"#3366cc"_qs;
    const EventCalendar calendar(stored);
    EXPECT_EQ(pickerEntryTitle(calendar), u"Work"_qs);
    EXPECT_EQ(pickerEntryIcon(calendar), Icon::circle());
    EXPECT_EQ(pickerTint(calendar), std::optional<QColor>(QColor(0x33, 0x66, 0xcc)));
    stored.colorName = u"not a colour"_qs;
    EXPECT_EQ(pickerTint(EventCalendar(stored)), std::nullopt);
}

TEST(PickerDescriptions, PagesOfListsTakeTheListsLook)
{
    auto list = makeList(u"Garden"_qs, std::nullopt, ColorAsset::vividLimeGreen);
    const NavigationPage listPage = NavigationPage::items(ItemCollection::list(list.get()));
    EXPECT_EQ(pickerEntryTitle(listPage), u"Page"_qs);
    EXPECT_EQ(pickerEntryIcon(listPage), std::nullopt); // the list has no icon of its own
    EXPECT_EQ(pickerSelectedTitle(listPage), listPage.title());
    EXPECT_EQ(pickerSelectedIcon(listPage), listPage.icon());
    EXPECT_EQ(pickerTint(listPage), std::optional<QColor>(color(ColorAsset::vividLimeGreen)));

    const NavigationPage calendar = NavigationPage::calendar();
    EXPECT_EQ(pickerEntryIcon(calendar), calendar.icon());
    QColor faint = Theme::secondary(Appearance::shared().colorScheme());
    faint.setAlphaF(faint.alphaF() * 0.6);
    EXPECT_EQ(pickerTint(calendar), std::optional<QColor>(faint));
}
