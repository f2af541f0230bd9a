#include "Vostrel/values/toasttype.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentavatar.h"
#include "Vostrel/records/list.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;

namespace {

Icon sym(const char *name)
{
    return Icon::symbol(QString::fromLatin1(name));
}

ToastIconType symIcon(const char *name)
{
    return ToastIconType::icon(sym(name));
}

class ToastTypeTest : public ::testing::Test
{
protected:
    ToastTypeTest()
    {
        List::Init init;
        init.id = QStringLiteral("list-1");
        init.title = QStringLiteral("Work");
        init.icon = Icon::emoji(QStringLiteral("💼"));
        init.color = ColorAsset::vividPink;
        list = std::make_unique<List>(init);
        list->setAutoSaveEnabled(false);
        agent = std::make_unique<Agent>(QStringLiteral("agent-1"));
        agent->setName(QStringLiteral("Scout"));
    }

    std::unique_ptr<List> list;
    std::unique_ptr<Agent> agent;
};

WorkspaceMember member(std::optional<QString> first, std::optional<QString> last, const QString &email)
{
    WorkspaceMember m;
    m.userId = QStringLiteral("u1");
    m.firstName = std::move(first);
    m.lastName = std::move(last);
    m.email = email;
    return m;
}

} // namespace

TEST_F(ToastTypeTest, TextsAndIconsByCase)
{
    struct Case
    {
        const char *name;
        ToastType toast;
        QString title;
        QString message;
        ToastIconType icon;
    };
    const ItemCollection workList = ItemCollection::list(list.get());
    const ItemCollection inbox = ItemCollection::inbox();
    const Case cases[] = {
        {"completed one", ToastType::taskCompleted(1, QStringLiteral("Ann")), QStringLiteral("1 Task completed"),
         QStringLiteral("Keep rocking Ann!"), ToastIconType::fire()},
        {"completed none", ToastType::taskCompleted(0, QString()), QStringLiteral("0 Tasks completed"),
         QStringLiteral("Keep rocking !"), ToastIconType::fire()},
        {"completed two", ToastType::taskCompleted(2, QStringLiteral("Player")), QStringLiteral("2 Tasks completed"),
         QStringLiteral("Keep rocking Player!"), ToastIconType::fire()},
        {"completed negative", ToastType::taskCompleted(-1, QStringLiteral("X")), QStringLiteral("-1 Tasks completed"),
         QStringLiteral("Keep rocking X!"), ToastIconType::fire()},
        {"agent create", ToastType::agentApplied(agent.get(), DataChangeOperation::create), QStringLiteral("1 created"),
         QStringLiteral("By Scout"), ToastIconType::icon(Icon::agentAvatar(AgentAvatar{}))},
        {"agent edit, none known", ToastType::agentApplied(nullptr, DataChangeOperation::edit),
         QStringLiteral("1 edited"), QStringLiteral("By Vostrel"), symIcon("ryx.logo.fill")},
        {"agent delete", ToastType::agentApplied(nullptr, DataChangeOperation::delete_), QStringLiteral("1 deleted"),
         QStringLiteral("By Vostrel"), symIcon("ryx.logo.fill")},
        {"created in list", ToastType::taskCreatedInList(workList), QStringLiteral("Task created"),
         QStringLiteral("Added to Work"), ToastIconType::icon(Icon::emoji(QStringLiteral("💼")))},
        {"task moved one", ToastType::taskMoved(1, inbox), QStringLiteral("1 Task moved"),
         QStringLiteral("Moved to Inbox"), symIcon("ryx.tray.full.fill")},
        {"note moved four", ToastType::noteMoved(4, ItemCollection::scheduled(DateScope::thisWeek)),
         QStringLiteral("4 Notes moved"), QStringLiteral("Moved to This Week"), symIcon("ryx.calendar.grid.fill")},
        {"import tasks and lists", ToastType::dataImported(3, 2, ImportSource::microsoftToDo),
         QStringLiteral("3 tasks imported"), QStringLiteral("From Microsoft To Do"), symIcon("ryx.tray.full.fill")},
        {"import one task", ToastType::dataImported(1, 5, ImportSource::todoist), QStringLiteral("1 task imported"),
         QStringLiteral("From Todoist"), symIcon("ryx.tray.full.fill")},
        {"import one list", ToastType::dataImported(0, 1, ImportSource::appleReminders),
         QStringLiteral("1 list imported"), QStringLiteral("From Apple Reminders"), symIcon("ryx.tray.full.fill")},
        {"import lists", ToastType::dataImported(0, 7, ImportSource::tickTick), QStringLiteral("7 lists imported"),
         QStringLiteral("From TickTick"), symIcon("ryx.tray.full.fill")},
        {"import nothing", ToastType::dataImported(0, 0, ImportSource::amie), QStringLiteral("Nothing new to import"),
         QStringLiteral("From Amie"), symIcon("ryx.tray.full.fill")},
        {"import negative", ToastType::dataImported(-2, -1, ImportSource::clickUp),
         QStringLiteral("Nothing new to import"), QStringLiteral("From ClickUp"), symIcon("ryx.tray.full.fill")},
        {"prompt, no one", ToastType::promptCopied(std::nullopt), QStringLiteral("Prompt copied"),
         QStringLiteral("Paste it in your agent"), symIcon("ryx.copy.fill")},
        {"prompt, member", ToastType::promptCopied(TaskAssignee::member(member(QStringLiteral(" Jana "), QStringLiteral("Nová"), QStringLiteral("j@x.cz")))),
         QStringLiteral("Prompt copied"), QStringLiteral("Paste it in Jana Nová"),
         ToastIconType::icon(Icon::avatar(std::nullopt, QStringLiteral("J")))},
        {"prompt, nameless member", ToastType::promptCopied(TaskAssignee::member(member(std::nullopt, std::nullopt, QStringLiteral("m@x.cz")))),
         QStringLiteral("Prompt copied"), QStringLiteral("Paste it in m@x.cz"),
         ToastIconType::icon(Icon::avatar(std::nullopt, QStringLiteral("M")))},
        {"prompt, agent", ToastType::promptCopied(TaskAssignee::agent(agent.get())), QStringLiteral("Prompt copied"),
         QStringLiteral("Paste it in Scout"), ToastIconType::icon(Icon::agentAvatar(AgentAvatar{}))},
        {"prompt, outside agent", ToastType::promptCopied(TaskAssignee::mcpAgent(QStringLiteral("Claude"))),
         QStringLiteral("Prompt copied"), QStringLiteral("Paste it in Claude"), symIcon("ryx.plug.fill")},
        {"ramble", ToastType::rambleFinished(QStringLiteral("3 tasks, 1 note")), QStringLiteral("3 tasks, 1 note"),
         QStringLiteral("From your ramble"), symIcon("ryx.microphone.fill")},
        {"ramble empty", ToastType::rambleFinished(QString()), QString(), QStringLiteral("From your ramble"),
         symIcon("ryx.microphone.fill")},
        {"triage zero", ToastType::triageReceived(0), QStringLiteral("0 new tasks"), QStringLiteral("Added to Triage"),
         symIcon("ryx.square.overlap.fill")},
        {"triage one", ToastType::triageReceived(1), QStringLiteral("1 new task"), QStringLiteral("Added to Triage"),
         symIcon("ryx.square.overlap.fill")},
        {"triage many", ToastType::triageReceived(12), QStringLiteral("12 new tasks"),
         QStringLiteral("Added to Triage"), symIcon("ryx.square.overlap.fill")},
        {"sorting", ToastType::sortingRemoved(), QStringLiteral("Active sorting removed"),
         QStringLiteral("Using manual order"), symIcon("ryx.chevron.up.down")},
        {"event", ToastType::eventCreated(), QStringLiteral("Event added"), QStringLiteral("Added to your calendar"),
         symIcon("ryx.calendar.clock.fill")},
        {"copied", ToastType::copied(), QStringLiteral("Copied"), QStringLiteral("To your clipboard"),
         symIcon("ryx.copy.fill")},
        {"feedback", ToastType::feedbackSent(), QStringLiteral("Feedback sent"),
         QStringLiteral("Thanks for helping us improve"), symIcon("ryx.paperplane.fill")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.toast.title(), c.title);
        EXPECT_EQ(c.toast.message(), c.message);
        EXPECT_EQ(c.toast.icon(), c.icon);
        // Only completed tasks celebrate with the flame.
        EXPECT_EQ(c.toast.icon().kind() == ToastIconType::Kind::fire,
                  c.toast.kind() == ToastType::Kind::taskCompleted);
    }
}

TEST(ImportSource, DisplayNames)
{
    const std::pair<ImportSource, const char *> cases[] = {
        {ImportSource::todoist, "Todoist"},          {ImportSource::linear, "Linear"},
        {ImportSource::things, "Things"},            {ImportSource::appleReminders, "Apple Reminders"},
        {ImportSource::notion, "Notion"},            {ImportSource::googleTasks, "Google Tasks"},
        {ImportSource::microsoftToDo, "Microsoft To Do"}, {ImportSource::tickTick, "TickTick"},
        {ImportSource::clickUp, "ClickUp"},          {ImportSource::motion, "Motion"},
        {ImportSource::amie, "Amie"},
    };
    for (const auto &[source, name] : cases)
        EXPECT_EQ(displayName(source), QString::fromUtf8(name));
}

TEST_F(ToastTypeTest, TextsFollowTheNamedRecords)
{
    const ToastType moved = ToastType::taskMoved(2, ItemCollection::list(list.get()));
    const ToastType applied = ToastType::agentApplied(agent.get(), DataChangeOperation::edit);
    list->setTitle(QStringLiteral("Home"));
    list->setIcon(std::nullopt);
    agent->setName(QString());
    EXPECT_EQ(moved.message(), QStringLiteral("Moved to Home"));
    EXPECT_EQ(moved.icon(), symIcon("ryx.checklist.fill"));
    EXPECT_EQ(applied.message(), QStringLiteral("By New Agent"));
}

TEST_F(ToastTypeTest, TintByCaseFollowsTheListColour)
{
    const ToastType toList = ToastType::taskMoved(1, ItemCollection::list(list.get()));
    ASSERT_TRUE(toList.tint().has_value());
    EXPECT_EQ(*toList.tint(), color(ColorAsset::vividPink));
    list->setColor(ColorAsset::brightBlue);
    EXPECT_EQ(toList.tint(), color(ColorAsset::brightBlue));
    EXPECT_EQ(ToastType::noteMoved(1, ItemCollection::list(list.get())).tint(), color(ColorAsset::brightBlue));
    EXPECT_EQ(ToastType::taskCreatedInList(ItemCollection::list(list.get())).tint(), color(ColorAsset::brightBlue));

    EXPECT_EQ(ToastType::taskMoved(1, ItemCollection::inbox()).tint(), std::nullopt);
    EXPECT_EQ(ToastType::taskMoved(1, ItemCollection::scheduled(DateScope::today)).tint(), std::nullopt);
    EXPECT_EQ(ToastType::copied().tint(), std::nullopt);
    EXPECT_EQ(ToastType::dataImported(1, 0, ImportSource::linear).tint(), std::nullopt);

    const auto orange = ToastType::taskCompleted(1, QString()).tint();
    const auto purple = ToastType::agentApplied(nullptr, DataChangeOperation::create).tint();
    ASSERT_TRUE(orange && purple);
    EXPECT_NE(*orange, *purple);
    EXPECT_GT(orange->red(), orange->blue());
    EXPECT_GT(purple->blue(), purple->green());

    // A list that is gone leaves the view's own tint instead of failing.
    list.reset();
    EXPECT_EQ(toList.tint(), std::nullopt);
    EXPECT_EQ(toList.message(), QStringLiteral("Moved to New List"));
}

TEST_F(ToastTypeTest, Equality)
{
    Agent sameId(QStringLiteral("agent-1"));
    Agent otherId(QStringLiteral("agent-2"));
    EXPECT_EQ(ToastType::agentApplied(agent.get(), DataChangeOperation::edit),
              ToastType::agentApplied(&sameId, DataChangeOperation::edit));
    EXPECT_NE(ToastType::agentApplied(agent.get(), DataChangeOperation::edit),
              ToastType::agentApplied(agent.get(), DataChangeOperation::create));
    EXPECT_NE(ToastType::agentApplied(agent.get(), DataChangeOperation::edit),
              ToastType::agentApplied(&otherId, DataChangeOperation::edit));
    EXPECT_NE(ToastType::agentApplied(agent.get(), DataChangeOperation::edit),
              ToastType::agentApplied(nullptr, DataChangeOperation::edit));
    EXPECT_EQ(ToastType::agentApplied(nullptr, DataChangeOperation::delete_),
              ToastType::agentApplied(nullptr, DataChangeOperation::delete_));

    EXPECT_EQ(ToastType::taskCompleted(2, QStringLiteral("A")), ToastType::taskCompleted(2, QStringLiteral("A")));
    EXPECT_NE(ToastType::taskCompleted(2, QStringLiteral("A")), ToastType::taskCompleted(2, QStringLiteral("B")));
    EXPECT_NE(ToastType::taskCompleted(2, QStringLiteral("A")), ToastType::taskCompleted(3, QStringLiteral("A")));

    List::Init init;
    init.id = QStringLiteral("list-1");
    List twin(init);
    EXPECT_EQ(ToastType::taskMoved(1, ItemCollection::list(list.get())),
              ToastType::taskMoved(1, ItemCollection::list(&twin)));
    EXPECT_NE(ToastType::taskMoved(1, ItemCollection::inbox()), ToastType::noteMoved(1, ItemCollection::inbox()));
    EXPECT_NE(ToastType::taskMoved(1, ItemCollection::inbox()), ToastType::taskMoved(1, ItemCollection::tasks()));
    EXPECT_NE(ToastType::taskCreatedInList(ItemCollection::inbox()),
              ToastType::taskCreatedInList(ItemCollection::agenda()));

    EXPECT_EQ(ToastType::dataImported(1, 2, ImportSource::notion), ToastType::dataImported(1, 2, ImportSource::notion));
    EXPECT_NE(ToastType::dataImported(1, 2, ImportSource::notion), ToastType::dataImported(1, 2, ImportSource::motion));
    EXPECT_NE(ToastType::dataImported(1, 2, ImportSource::notion), ToastType::dataImported(1, 3, ImportSource::notion));

    EXPECT_EQ(ToastType::promptCopied(std::nullopt), ToastType::promptCopied(std::nullopt));
    EXPECT_NE(ToastType::promptCopied(std::nullopt), ToastType::promptCopied(TaskAssignee::mcpAgent(QStringLiteral("C"))));
    EXPECT_EQ(ToastType::promptCopied(TaskAssignee::agent(agent.get())), ToastType::promptCopied(TaskAssignee::agent(&sameId)));

    EXPECT_NE(ToastType::rambleFinished(QStringLiteral("a")), ToastType::rambleFinished(QStringLiteral("b")));
    EXPECT_NE(ToastType::triageReceived(1), ToastType::triageReceived(2));
    EXPECT_EQ(ToastType::copied(), ToastType::copied());
    EXPECT_NE(ToastType::copied(), ToastType::feedbackSent());
}

TEST(ToastIconType, Equality)
{
    EXPECT_EQ(ToastIconType::fire(), ToastIconType::fire());
    EXPECT_EQ(symIcon("ryx.copy.fill"), symIcon("ryx.copy.fill"));
    EXPECT_NE(symIcon("ryx.copy.fill"), symIcon("ryx.logo.fill"));
    EXPECT_NE(ToastIconType::icon(Icon::circle()), ToastIconType::fire());
    EXPECT_EQ(ToastIconType::fire().iconPayload(), std::nullopt);
}

TEST(CountedNoun, PluralUnlessExactlyOne)
{
    EXPECT_EQ(countedNoun(1, QStringLiteral("Task")), QStringLiteral("1 Task"));
    EXPECT_EQ(countedNoun(0, QStringLiteral("Task")), QStringLiteral("0 Tasks"));
    EXPECT_EQ(countedNoun(3, QStringLiteral("Note")), QStringLiteral("3 Notes"));
    EXPECT_EQ(countedNoun(-1, QStringLiteral("Task")), QStringLiteral("-1 Tasks"));
}
