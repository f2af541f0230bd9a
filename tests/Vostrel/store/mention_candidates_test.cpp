#include "NoteEditor/notemodel.h"
#include "NoteEditor/store/notestorage.h"
#include "tests/NoteEditor/store/memorynotestorage.h"
#include "NoteEditor/store/notestore.h"
#include "Vostrel/agents/agent.h"
#include "Vostrel/app/globalconstants.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/tasktransfer.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <array>
#include <map>

using namespace Vostrel;

namespace {

constexpr char kUserText[] = "8d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11";
const QString kUser = QString::fromLatin1(kUserText);

using NoteEditorTest::MemoryNoteStorage;

QString noteId(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class MentionCandidatesTest : public ::testing::Test
{
protected:
    MentionCandidatesTest()
    {
        manager.setUserManager(&users);
        manager.setWorkspaceManager(&workspaces);
        manager.setFeatureManager(&features);
        manager.setNoteStore(&notes);
        features.setProfile(&profile);
        users.setAuthUser(AuthUser{kUser, std::nullopt});
        workspace = new Workspace;
        workspaces.setWorkspaces({workspace});
        workspaces.setActiveWorkspace(workspace);
        todo = manager.addStatus(Status::makeDefault(StatusCategory::notStarted, workspace->id()));
        done = manager.addStatus(Status::makeDefault(StatusCategory::done, workspace->id()));
        cancelled = manager.addStatus(Status::makeDefault(StatusCategory::cancelled, workspace->id()));
    }

    Agent *addAgent(const QString &id, const QString &name, const QString &rank, const QString &title = {})
    {
        auto agent = std::make_unique<Agent>(id);
        agent->setAutoSaveEnabled(false);
        agent->setName(name);
        agent->setTitle(title);
        agent->setRank(rank);
        return manager.addAgent(std::move(agent));
    }

    List *addList(const QString &id, const QString &title, const QString &rank, List *parent = nullptr)
    {
        List::Init init;
        init.id = id;
        init.title = title;
        init.rank = rank;
        auto list = std::make_unique<List>(init);
        list->setAutoSaveEnabled(false);
        if (parent)
            list->setParentId(parent->id());
        return manager.addList(std::move(list));
    }

    // Tasks made later are newer.
    Task *addTask(const QString &id, const QString &title, Status *status = nullptr, List *list = nullptr)
    {
        clock->advance(std::chrono::seconds(1));
        auto task = std::make_unique<Task>();
        task->setAutoSaveEnabled(false);
        task->setId(id);
        task->setTitle(title);
        task->setCreatedAt(Platform::Date::now());
        task->setList(list);
        task->linkStatus(status ? status : todo);
        return manager.addTask(std::move(task));
    }

    static QStringList ids(const QList<Mention> &mentions, std::optional<MentionKind> kind = std::nullopt)
    {
        QStringList result;
        for (const Mention &mention : mentions) {
            if (!kind || mention.kind == *kind)
                result.append(mention.id);
        }
        return result;
    }

    static QStringList titles(const QList<Mention> &mentions)
    {
        QStringList result;
        for (const Mention &mention : mentions)
            result.append(mention.title);
        return result;
    }

    Platform::ScopedManualClock clock;
    UserManager users;
    WorkspaceManager workspaces;
    FeatureManager features;
    UserProfile profile;
    MemoryNoteStorage storage;
    NoteEditor::NoteStore notes{storage};
    DataManager manager;
    Workspace *workspace = nullptr;
    Status *todo = nullptr;
    Status *done = nullptr;
    Status *cancelled = nullptr;
};

TEST_F(MentionCandidatesTest, EmptyQueryOffersTheFirstFiveOfEachGroupInOrder)
{
    for (int i = 5; i >= 0; --i)
        addAgent(QStringLiteral("a%1").arg(i), QStringLiteral("Agent %1").arg(i), QStringLiteral("r%1").arg(i));
    List *root = addList(QStringLiteral("l0"), QStringLiteral("Root"), QStringLiteral("a"));
    addList(QStringLiteral("l2"), QStringLiteral("Second"), QStringLiteral("b"));
    addList(QStringLiteral("l1"), QStringLiteral("Child"), QStringLiteral("a"), root);
    addList(QStringLiteral("l3"), QStringLiteral("Third"), QStringLiteral("c"));
    addList(QStringLiteral("l4"), QStringLiteral("Fourth"), QStringLiteral("d"));
    addList(QStringLiteral("l5"), QStringLiteral("Fifth"), QStringLiteral("e"));
    for (int i = 0; i < 6; ++i)
        addTask(QStringLiteral("t%1").arg(i), QStringLiteral("Task %1").arg(i));
    QList<QUuid> noteIds;
    for (int i = 0; i < 6; ++i)
        noteIds.append(notes.create(QStringLiteral("# Note %1\nbody").arg(i)));

    const QList<Mention> mentions = manager.mentionCandidates(QString());
    ASSERT_EQ(mentions.size(), 20);
    EXPECT_EQ(ids(mentions, MentionKind::agent), (QStringList{"a0", "a1", "a2", "a3", "a4"})) << "by rank";
    EXPECT_EQ(ids(mentions, MentionKind::list), (QStringList{"l0", "l1", "l2", "l3", "l4"})) << "outline order";
    EXPECT_EQ(ids(mentions, MentionKind::task), (QStringList{"t5", "t4", "t3", "t2", "t1"})) << "newest first";
    QStringList expectedNotes;
    for (int i = 0; i < 5; ++i)
        expectedNotes.append(noteId(noteIds[i]));
    EXPECT_EQ(ids(mentions, MentionKind::note), expectedNotes);
    // Groups come one after the other.
    const std::array groups{MentionKind::agent, MentionKind::list, MentionKind::task, MentionKind::note};
    for (qsizetype i = 0; i < mentions.size(); ++i)
        EXPECT_EQ(mentions[i].kind, groups[i / 5]);
}

TEST_F(MentionCandidatesTest, QueriesMatchEachGroupsTexts)
{
    addAgent(QStringLiteral("a1"), QStringLiteral("Tumbly"), QStringLiteral("a"), QStringLiteral("Research lead"));
    addAgent(QStringLiteral("a2"), QString(), QStringLiteral("b"));
    addList(QStringLiteral("l1"), QStringLiteral("Errands"), QStringLiteral("a"));
    addList(QStringLiteral("l2"), QString(), QStringLiteral("b"));
    addTask(QStringLiteral("t1"), QStringLiteral("Research flights"));
    addTask(QStringLiteral("t2"), QString());
    const QUuid research = notes.create(QStringLiteral("# RESEARCH notes\n"));
    const QUuid untitled = notes.create(QString());

    struct Case
    {
        const char *query;
        QStringList ids;
        QStringList titles;
    };
    const Case cases[] = {
        // The agent matches on its title only and is still offered under its name.
        {"research", {"a1", "t1", noteId(research)}, {"Tumbly", "Research flights", "RESEARCH notes"}},
        {"new", {"a2", "l2", "t2"}, {"New Agent", "New List", "New Task"}},
        {"untitled", {noteId(untitled)}, {"Untitled"}},
        {"ERR", {"l1"}, {"Errands"}},
        {"nothing like it", {}, {}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.query);
        const QList<Mention> mentions = manager.mentionCandidates(QString::fromUtf8(testCase.query));
        EXPECT_EQ(ids(mentions), testCase.ids);
        EXPECT_EQ(titles(mentions), testCase.titles);
    }
}

TEST_F(MentionCandidatesTest, OnlyOpenTasksOutsideArchivedListsAreOffered)
{
    List *archived = addList(QStringLiteral("old"), QStringLiteral("Old"), QStringLiteral("a"));
    List *middle = addList(QStringLiteral("mid"), QStringLiteral("Mid"), QStringLiteral("a"), archived);
    List *leaf = addList(QStringLiteral("leaf"), QStringLiteral("Leaf"), QStringLiteral("a"), middle);
    archived->setArchivedAt(Platform::Date::now());
    List *active = addList(QStringLiteral("live"), QStringLiteral("Live"), QStringLiteral("b"));

    struct Case
    {
        const char *id;
        std::function<void(Task &)> arrange;
        bool offered;
    };
    const Case cases[] = {
        {"open", [](Task &) {}, true},
        {"in an active list", [&](Task &t) { t.setList(active); }, true},
        {"done", [&](Task &t) { t.linkStatus(done); }, false},
        {"cancelled", [&](Task &t) { t.linkStatus(cancelled); }, false},
        {"pending done", [&](Task &t) { t.setPendingStatus(done); }, false},
        {"pending open while done", [&](Task &t) { t.linkStatus(done); t.setPendingStatus(todo); }, true},
        {"no status, closed", [](Task &t) { t.linkStatus(nullptr); t.setClosedAt(Platform::Date::now()); }, false},
        {"no status, open", [](Task &t) { t.linkStatus(nullptr); }, true},
        {"grandparent archived", [&](Task &t) { t.setList(leaf); }, false},
    };
    QStringList expected;
    for (const Case &testCase : cases) {
        Task *task = addTask(QString::fromUtf8(testCase.id), QStringLiteral("Same title"));
        testCase.arrange(*task);
        if (testCase.offered)
            expected.prepend(task->id());
    }
    ASSERT_LE(expected.size(), 5) << "the limit must not hide a case";
    EXPECT_EQ(ids(manager.mentionCandidates(QString()), MentionKind::task), expected) << "newest first";
}

TEST_F(MentionCandidatesTest, MembersOtherThanTheSignedInUser)
{
    const auto member = [](const char *userId, const char *first, const char *email) {
        WorkspaceMember m;
        if (userId)
            m.userId = QString::fromUtf8(userId);
        if (first)
            m.firstName = QString::fromUtf8(first);
        m.email = QString::fromUtf8(email);
        return m;
    };
    struct Case
    {
        const char *name;
        QList<WorkspaceMember> members;
        bool signedIn;
        const char *query;
        QStringList ids;
    };
    const Case cases[] = {
        {"alone", {member(kUserText, "Me", "me@x")}, true, "", {}},
        {"two", {member(kUserText, "Me", "me@x"), member("u2", "Ann", "ann@x")}, true, "", {"u2"}},
        {"six with an invitation third",
         {member("u1", "A", "a@x"), member("u2", "B", "b@x"), member(nullptr, nullptr, "c@x"),
          member("u4", "D", "d@x"), member("u5", "E", "e@x"), member("u6", "F", "f@x")},
         true, "", {"u1", "u2", "u4", "u5"}},
        {"matched by e-mail without a name", {member("u1", nullptr, "zed@x"), member("u2", "Ann", "ann@x")}, true,
         "ZED", {"u1"}},
        {"signed out", {member("u1", "A", "a@x"), member("u2", "B", "b@x")}, false, "", {"u1", "u2"}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        workspace->setMembers(testCase.members);
        users.setAuthUser(testCase.signedIn ? std::optional(AuthUser{kUser, std::nullopt}) : std::nullopt);
        EXPECT_EQ(ids(manager.memberMentionCandidates(QString::fromUtf8(testCase.query))), testCase.ids);
    }
    workspaces.setActiveWorkspace(nullptr);
    EXPECT_TRUE(manager.memberMentionCandidates(QString()).isEmpty());
}

TEST_F(MentionCandidatesTest, OutsideAgentsLeaveOutSwitchedOffOnes)
{
    MCPConnection first;
    for (const char *name : {"Claude", "Scout", "Off", "Helper"})
        first.agents.append(MCPAgent{QString::fromUtf8(name), std::nullopt, std::nullopt});
    MCPConnection second;
    for (const char *name : {"Cursor", "Writer", "Reader"})
        second.agents.append(MCPAgent{QString::fromUtf8(name), std::nullopt, std::nullopt});
    manager.setMCPConnections({first, second});
    UserPreferences preferences = profile.preferences();
    preferences.disabledMCPAgents = {QStringLiteral("Off")};
    profile.setPreferences(preferences);

    EXPECT_EQ(ids(manager.mcpAgentMentionCandidates(QString())),
              (QStringList{"Claude", "Scout", "Helper", "Cursor", "Writer"}));
    const QList<Mention> matched = manager.mcpAgentMentionCandidates(QStringLiteral("er"));
    EXPECT_EQ(ids(matched), (QStringList{"Helper", "Writer", "Reader"}));
    EXPECT_EQ(titles(matched), ids(matched));
    EXPECT_TRUE(manager.mcpAgentMentionCandidates(QStringLiteral("off")).isEmpty());
    EXPECT_EQ(manager.allMCPAgents().size(), 7) << "switched-off agents still exist";
}

TEST_F(MentionCandidatesTest, ChipsShowCurrentTitlesAndIcons)
{
    Agent *agent = addAgent(QStringLiteral("a1"), QString(), QStringLiteral("a"));
    agent->setAvatar(AgentAvatar{AgentAvatarShape::blob, ColorAsset::deepPeriwinkle, std::nullopt});
    List *list = addList(QStringLiteral("l1"), QStringLiteral("Errands"), QStringLiteral("a"));
    list->setColor(ColorAsset::deepPeriwinkle);
    Task *task = addTask(QStringLiteral("t1"), QString());
    task->setPendingStatus(done);
    addTask(QStringLiteral("t2"), QStringLiteral("Closed"))->linkStatus(nullptr);
    manager.task(QStringLiteral("t2"))->setClosedAt(Platform::Date::now());
    const QUuid note = notes.create(QStringLiteral("# Plans\n"));
    WorkspaceMember ann;
    ann.userId = QStringLiteral("u2");
    ann.firstName = QStringLiteral("  ann ");
    ann.lastName = QStringLiteral("Lee");
    ann.photoURL = QUrl(QStringLiteral("https://example.com/ann.png"));
    workspace->setMembers({ann});
    MCPConnection connection;
    connection.agents = {MCPAgent{QStringLiteral("helper"), QStringLiteral("Claude Desktop"), std::nullopt},
                         MCPAgent{QStringLiteral("mystery"), std::nullopt, std::nullopt}};
    manager.setMCPConnections({connection});
    // Switched off, yet its chip still finds it.
    profile.setPreferences([&] {
        UserPreferences p = profile.preferences();
        p.disabledMCPAgents = {QStringLiteral("helper")};
        return p;
    }());

    const auto listIcon = [](const MentionIcon &icon) { return icon.listPayload().value(); };
    struct Case
    {
        const char *name;
        Mention mention;
        QString title;
        std::function<void(const MentionIcon &)> checkIcon;
    };
    const Case cases[] = {
        {"agent", {MentionKind::agent, "a1", "Old"}, "New Agent",
         [](const MentionIcon &i) { EXPECT_EQ(i.agentAvatar()->color, ColorAsset::deepPeriwinkle); }},
        {"gone agent", {MentionKind::agent, "zz", "Old"}, "Old",
         [](const MentionIcon &i) { EXPECT_EQ(i.agentAvatar(), AgentAvatar{}); }},
        {"list", {MentionKind::list, "l1", "Old"}, "Errands",
         [&](const MentionIcon &i) {
             EXPECT_EQ(listIcon(i).icon, defaultListIcon());
             EXPECT_EQ(listIcon(i).color, ColorAsset::deepPeriwinkle);
         }},
        {"gone list", {MentionKind::list, "zz", "Trips"}, "Trips",
         [&](const MentionIcon &i) {
             EXPECT_EQ(listIcon(i).icon.text(), QStringLiteral("ryx.checklist.fill"));
             EXPECT_EQ(listIcon(i).color, ColorAsset::primary);
         }},
        {"task with a pending status", {MentionKind::task, "t1", "Old"}, "New Task",
         [](const MentionIcon &i) { EXPECT_EQ(i.taskCategory(), StatusCategory::done); }},
        {"closed task without status", {MentionKind::task, "t2", "Old"}, "Closed",
         [](const MentionIcon &i) { EXPECT_EQ(i.taskCategory(), StatusCategory::done); }},
        {"gone task", {MentionKind::task, "zz", "Old"}, "Old",
         [](const MentionIcon &i) { EXPECT_EQ(i.taskCategory(), StatusCategory::notStarted); }},
        {"note", {MentionKind::note, noteId(note), "Old"}, "Plans",
         [&](const MentionIcon &i) { EXPECT_EQ(listIcon(i).icon.text(), QStringLiteral("ryx.notebook.fill")); }},
        {"note by lower-case id", {MentionKind::note, noteId(note).toLower(), "Old"}, "Old",
         [&](const MentionIcon &i) { EXPECT_EQ(listIcon(i).icon.text(), QStringLiteral("ryx.notebook.fill")); }},
        {"member", {MentionKind::member, "u2", "Old"}, "ann Lee",
         [](const MentionIcon &i) {
             EXPECT_EQ(i.memberPayload()->initial, QStringLiteral("A"));
             EXPECT_EQ(i.memberPayload()->photoURL, QUrl(QStringLiteral("https://example.com/ann.png")));
         }},
        {"gone member", {MentionKind::member, "u9", "émile"}, "émile",
         [](const MentionIcon &i) {
             EXPECT_EQ(i.memberPayload()->initial, QStringLiteral("É"));
             EXPECT_FALSE(i.memberPayload()->photoURL);
         }},
        {"gone member without a title", {MentionKind::member, "u9", ""}, "",
         [](const MentionIcon &i) { EXPECT_EQ(i.memberPayload()->initial, QString()); }},
        {"outside agent of a known client", {MentionKind::mcpAgent, "helper", "helper"}, "helper",
         [](const MentionIcon &i) { EXPECT_EQ(i.logoName(), MCPApp(MCPApp::claude).icon().text()); }},
        {"outside agent of no known client", {MentionKind::mcpAgent, "mystery", "mystery"}, "mystery",
         [&](const MentionIcon &i) { EXPECT_EQ(listIcon(i).icon.text(), QStringLiteral("ryx.plug.fill")); }},
        {"unknown outside agent named like a client", {MentionKind::mcpAgent, "Cursor", "Cursor"}, "Cursor",
         [](const MentionIcon &i) { EXPECT_EQ(i.logoName(), MCPApp(MCPApp::cursor).icon().text()); }},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const Mention::Display display = manager.mentionDisplay(testCase.mention);
        EXPECT_EQ(display.title, testCase.title);
        testCase.checkIcon(display.icon);
    }
}

TEST_F(MentionCandidatesTest, PastedTasksBecomeTaskMentionsInOrder)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    Task first;
    first.setAutoSaveEnabled(false);
    first.setId(QStringLiteral("p1"));
    first.setTitle(QStringLiteral("Book flights"));
    Task second;
    second.setAutoSaveEnabled(false);
    second.setId(QStringLiteral("p2"));

    clipboard->setMimeData(makeTaskMimeData({&first, &second}, TaskPasteboardText::plainText).release());
    const QList<Mention> pasted = manager.pastedTaskMentions();
    EXPECT_EQ(ids(pasted), (QStringList{"p1", "p2"}));
    EXPECT_EQ(titles(pasted), (QStringList{"Book flights", "New Task"}));
    EXPECT_EQ(pasted.first().kind, MentionKind::task);
    EXPECT_EQ(manager.task(QStringLiteral("p1")), nullptr) << "pasted tasks stay out of the cache";

    clipboard->setText(QStringLiteral("just text"));
    EXPECT_TRUE(manager.pastedTaskMentions().isEmpty());
    clipboard->clear();
    EXPECT_TRUE(manager.pastedTaskMentions().isEmpty());
}

} // namespace
