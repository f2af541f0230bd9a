#include "Vostrel/app/application.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/backend/backendclient.h"
#include "platform/backend/backendsession.h"
#include "platform/secretstore.h"
#include "platform/settings.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

// A secret store kept in memory that notes every key a flow reads, writes or removes.
class RecordingSecretStore : public Platform::SecretStore
{
public:
    RecordingSecretStore() : Platform::SecretStore(QStringLiteral("test"), Mode::MemoryOnly) {}

    void read(const QString &key, QObject *context, ReadDone done) override
    {
        touched.append(QStringLiteral("read ") + key);
        Platform::SecretStore::read(key, context, std::move(done));
    }
    void write(const QString &key, const QByteArray &secret, QObject *context, Done done) override
    {
        touched.append(QStringLiteral("write ") + key);
        Platform::SecretStore::write(key, secret, context, std::move(done));
    }
    void remove(const QString &key, QObject *context, Done done) override
    {
        touched.append(QStringLiteral("remove ") + key);
        Platform::SecretStore::remove(key, context, std::move(done));
    }

    QStringList touched;
};

const QString publicKeySetting = QString::fromUtf16(Platform::BackendClient::publicKeySettingKey);
const QString deviceIdentifierKey = QStringLiteral("vostrel_device_identifier");

class ApplicationSecretsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        resetDeviceIdentifierForTesting();
        Platform::SecretStore::setShared(&secrets);
    }

    void TearDown() override
    {
        if (application) {
            application->prepareForQuit();
            application.reset();
        }
        Platform::SecretStore::setShared(nullptr);
        Platform::Settings::standard().remove(publicKeySetting);
        resetDeviceIdentifierForTesting();
    }

    void start()
    {
        application = std::make_unique<Application>();
        auto started = application->start(folder.filePath(QStringLiteral("store.sqlite")));
        ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
    }

    QTemporaryDir folder;
    RecordingSecretStore secrets;
    std::unique_ptr<Application> application;
};

} // namespace

TEST_F(ApplicationSecretsTest, AFirstLocalStartTouchesNoSecret)
{
    // No backend key and nobody signed in: the window opens on the local store alone.
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return application->dataManager()->hasCompletedFirstLoad(); }, 10000));
    QTest::qWait(50);
    EXPECT_FALSE(application->userManager()->authUser());
    EXPECT_TRUE(secrets.touched.isEmpty()) << secrets.touched.join(u", ").toStdString();
}

TEST_F(ApplicationSecretsTest, ASignedInStartReadsTheSessionAndThenTheDeviceId)
{
    Platform::Settings::standard().setValue(publicKeySetting, QStringLiteral("public-key"));
    const Platform::BackendSession session{QStringLiteral("access"), QStringLiteral("6f0c1f38-3b6a-4a58-9f3e-0d5b2a9c7e11"),
                                           QStringLiteral("refresh"), std::nullopt, QStringLiteral("ada@example.com")};
    secrets.Platform::SecretStore::write(UserManager::sessionSecretKey,
                                         QJsonDocument(session.toStored()).toJson(QJsonDocument::Compact), nullptr);
    secrets.Platform::SecretStore::write(deviceIdentifierKey, "device-of-an-earlier-run", nullptr);

    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return application->userManager()->authUser().has_value(); }, 10000));
    EXPECT_EQ(application->userManager()->authUser()->id, session.userId);
    // The device id is known before the user is: the user's records carry it.
    EXPECT_EQ(secrets.touched.mid(0, 2),
              (QStringList{QStringLiteral("read ") + UserManager::sessionSecretKey,
                           QStringLiteral("read ") + deviceIdentifierKey}));
    EXPECT_EQ(deviceIdentifier(), QStringLiteral("device-of-an-earlier-run"));
}
