#include "Vostrel/store/syncmanager.h"

#include "syncmanager_fixture.h"

#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/records/device.h"
#include "Vostrel/records/devicemodel.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"

using namespace Vostrel;

namespace {

const QString kDevice = QStringLiteral("dev-1");
const QString kRowId = QStringLiteral("u1_dev-1");

// A model that is surely not this computer's.
DeviceModel otherModel()
{
    return currentDeviceModel() == DeviceModel::iPad ? DeviceModel::iPhone : DeviceModel::iPad;
}

struct StoredRow
{
    QVariant name, model, remoteControl, platform, userId, deviceId;
};

class DeviceRowWatchTest : public SyncStoreFixture
{
protected:
    void SetUp() override
    {
        SyncStoreFixture::SetUp();
        // The device id is kept for the process; each case starts as a fresh installation.
        resetDeviceIdentifierForTesting();
        Platform::Settings::standard().setValue(QStringLiteral("vostrel_device_identifier"), kDevice);
        users.setAuthUser(AuthUser{QStringLiteral("u1"), std::nullopt});
        users.setComputerNameReader([this] { return computerName; });
        dm.setUserManager(&users);
        dm.setWorkspaceManager(&workspaces);
        dm.setAgentsManager(&agents);
        sync.setDataManager(&dm);
        sync.setDatabase(db.get());
    }
    void TearDown() override
    {
        sync.disconnect();
        SyncStoreFixture::TearDown();
    }

    std::optional<StoredRow> row()
    {
        std::optional<StoredRow> found;
        auto read = db->database().readSync([&](Platform::Transaction &t) {
            return t.query(QStringLiteral("SELECT name, model, remote_control, platform, user_id, device_id "
                                          "FROM devices WHERE id = ?"),
                           {kRowId}, [&](const Platform::RowCursor &cursor) {
                               found = StoredRow{cursor.value(u"name"), cursor.value(u"model"), cursor.value(u"remote_control"),
                                                 cursor.value(u"platform"), cursor.value(u"user_id"),
                                                 cursor.value(u"device_id")};
                           });
        });
        EXPECT_TRUE(read.has_value());
        return found;
    }
    qint64 queued()
    {
        auto count = db->queuedEntryCountSync();
        EXPECT_TRUE(count.has_value());
        return count.value_or(-1);
    }
    void pass(qint64 second)
    {
        completeSync(second);
        settle();
    }

    std::optional<QString> computerName = QStringLiteral("workbench");
    UserManager users;
    WorkspaceManager workspaces;
    AgentsManager agents;
    DataManager dm;
    SyncManager sync;
};

} // namespace

TEST_F(DeviceRowWatchTest, FirstPassWritesThisComputersRowAndLaterPassesLeaveItAlone)
{
    sync.watchUser(QStringLiteral("u1"));
    settle();
    const std::optional<StoredRow> written = row();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->name.toString(), QStringLiteral("workbench"));
    EXPECT_EQ(written->model.toString(), toString(currentDeviceModel()));
    EXPECT_EQ(written->remoteControl.toInt(), 0);
    EXPECT_EQ(written->platform.toString(), QStringLiteral("macos"));
    EXPECT_EQ(written->userId.toString(), QStringLiteral("u1"));
    EXPECT_EQ(written->deviceId.toString(), kDevice);

    // The row read back is current: the next passes queue nothing more.
    pass(1);
    const qint64 afterReadBack = queued();
    const QHash<QString, Device> devices = users.devices();
    const auto found = devices.constFind(kDevice);
    ASSERT_NE(found, devices.cend());
    EXPECT_EQ(found->model(), currentDeviceModel());
    pass(2);
    pass(3);
    EXPECT_EQ(queued(), afterReadBack);
}

TEST_F(DeviceRowWatchTest, StoredRowIsRewrittenOnlyWhenItNoLongerDescribesThisComputer)
{
    const QString current = toString(currentDeviceModel());
    const struct
    {
        const char *what;
        QVariant name, model, remoteControl;
        std::optional<QString> computerName;
        bool remoteControlOn;
        bool rewritten;
    } cases[] = {
        {"all current", QStringLiteral("workbench"), current, 0, QStringLiteral("workbench"), false, false},
        {"no remote-control value from another client", QStringLiteral("workbench"), current, QVariant(),
         QStringLiteral("workbench"), true, false},
        {"both names absent", QVariant(), current, 1, std::nullopt, true, false},
        {"renamed computer", QStringLiteral("old name"), current, 0, QStringLiteral("workbench"), false, true},
        {"name appeared", QVariant(), current, 0, QStringLiteral("workbench"), false, true},
        {"name gone", QStringLiteral("workbench"), current, 0, std::nullopt, false, true},
        {"no model", QStringLiteral("workbench"), QVariant(), 0, QStringLiteral("workbench"), false, true},
        {"unknown model text", QStringLiteral("workbench"), QStringLiteral("linux-box"), 0,
         QStringLiteral("workbench"), false, true},
        {"other model", QStringLiteral("workbench"), toString(otherModel()), 0, QStringLiteral("workbench"),
         false, true},
        {"remote control switched on", QStringLiteral("workbench"), current, 0, QStringLiteral("workbench"),
         true, true},
        {"remote control switched off", QStringLiteral("workbench"), current, 1, QStringLiteral("workbench"),
         false, true},
    };
    qint64 second = 0;
    for (const auto &c : cases) {
        execute(QStringLiteral("DELETE FROM devices"));
        execute(QStringLiteral("INSERT INTO devices (id, user_id, device_id, platform, name, model, remote_control) "
                               "VALUES (?, 'u1', ?, 'macos', ?, ?, ?)"),
                {kRowId, kDevice, c.name, c.model, c.remoteControl});
        computerName = c.computerName;
        agents.setIsRemoteControlEnabled(c.remoteControlOn);
        const qint64 before = queued();
        sync.watchUser(QStringLiteral("u1"));
        settle();
        EXPECT_EQ(queued() > before, c.rewritten) << c.what;
        const std::optional<StoredRow> stored = row();
        ASSERT_TRUE(stored) << c.what;
        if (c.rewritten) {
            EXPECT_EQ(stored->name, c.computerName ? QVariant(*c.computerName) : QVariant()) << c.what;
            EXPECT_EQ(stored->model.toString(), current) << c.what;
            EXPECT_EQ(stored->remoteControl.toInt(), c.remoteControlOn ? 1 : 0) << c.what;
        }
        // Whatever was written, the next pass finds it current.
        const qint64 settled = queued();
        pass(++second);
        EXPECT_EQ(queued(), settled) << c.what;
    }
}

TEST_F(DeviceRowWatchTest, RenamingTheComputerRewritesTheRowOnTheNextPass)
{
    sync.watchUser(QStringLiteral("u1"));
    settle();
    pass(1);
    computerName = QStringLiteral("studio");
    pass(2);
    const std::optional<StoredRow> stored = row();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name.toString(), QStringLiteral("studio"));
}

TEST_F(DeviceRowWatchTest, NobodySignedInWritesNoRow)
{
    users.setAuthUser(std::nullopt);
    sync.watchUser(QStringLiteral("u1"));
    settle();
    EXPECT_FALSE(row());
}

TEST(DeviceModelTest, ChassisTypesMapToOneStableModel)
{
    const struct
    {
        std::optional<int> chassis;
        DeviceModel model;
    } cases[] = {
        {std::nullopt, DeviceModel::macBook}, {9, DeviceModel::macBook},  {10, DeviceModel::macBook},
        {31, DeviceModel::macBook},           {13, DeviceModel::iMac},    {3, DeviceModel::iMac},
        {35, DeviceModel::macMini},           {7, DeviceModel::macPro},   {23, DeviceModel::macPro},
        {2, DeviceModel::macBook},            {999, DeviceModel::macBook},
    };
    for (const auto &c : cases)
        EXPECT_EQ(deviceModelForChassisType(c.chassis), c.model) << c.chassis.value_or(-1);
    EXPECT_EQ(currentDeviceModel(), currentDeviceModel());
}

TEST(DeviceModelTest, StaleRowRules)
{
    const DeviceFacts facts{QStringLiteral("box"), DeviceModel::iMac, true};
    const struct
    {
        const char *what;
        std::optional<Device> stored;
        bool stale;
    } cases[] = {
        {"missing", std::nullopt, true},
        {"current", Device("d", QStringLiteral("macos"), QStringLiteral("box"), DeviceModel::iMac, true), false},
        {"no remote value", Device("d", std::nullopt, QStringLiteral("box"), DeviceModel::iMac), false},
        {"other name", Device("d", std::nullopt, QStringLiteral("Box"), DeviceModel::iMac, true), true},
        {"no name", Device("d", std::nullopt, std::nullopt, DeviceModel::iMac, true), true},
        {"no model", Device("d", std::nullopt, QStringLiteral("box"), std::nullopt, true), true},
        {"other model", Device("d", std::nullopt, QStringLiteral("box"), DeviceModel::macMini, true), true},
        {"remote off", Device("d", std::nullopt, QStringLiteral("box"), DeviceModel::iMac, false), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(deviceRowIsStale(c.stored, facts), c.stale) << c.what;
}
