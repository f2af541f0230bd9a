#include "Vostrel/services/vostrelstorage.h"
#include "platform/backend/backendclient.h"

#include "support/backendpeer.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

class StorageTest : public ::testing::Test
{
protected:
    StorageTest() { client.setSession(Platform::BackendSession{peer.token(), QStringLiteral("u1")}); }

    struct Loaded
    {
        int dataCalls = 0;
        int completions = 0;
        QByteArray bytes;
        StorageDataLoader::Response response;
        std::optional<Platform::BackendError> error;
    };
    StorageDownload load(const QUrl &url, Loaded &loaded)
    {
        return loader.load(
            url,
            [&loaded](const QByteArray &bytes, const StorageDataLoader::Response &response) {
                ++loaded.dataCalls;
                loaded.bytes = bytes;
                loaded.response = response;
            },
            [&loaded](std::optional<Platform::BackendError> error) {
                ++loaded.completions;
                loaded.error = error;
            });
    }

    BackendPeer peer;
    Platform::BackendClient client{peer.url(), peer.apiKey()};
    StorageDataLoader loader{client};
    QObject context;
};

} // namespace

TEST_F(StorageTest, ReferencesNameTheirBucketAndDecodedPath)
{
    VostrelStorage storage(client);
    EXPECT_TRUE(storage.isStoredFileURL(QUrl("storage://files/abc/def.jpg")));
    EXPECT_FALSE(storage.isStoredFileURL(QUrl("storage://other/abc.jpg")));
    EXPECT_FALSE(storage.isStoredFileURL(QUrl("https://files/abc.jpg")));
    EXPECT_FALSE(storage.isStoredFileURL(QUrl("storage:abc")));
    EXPECT_EQ(VostrelStorage::objectPath(QUrl("storage://files/abc/def.jpg")), QStringLiteral("abc/def.jpg"));
    EXPECT_EQ(VostrelStorage::objectPath(QUrl("storage://files/u1/a%20b%25.png")), QStringLiteral("u1/a b%.png"));
}

TEST_F(StorageTest, UploadsReplaceAndDownloadsComeBackAsJpegWithTheirLength)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/pic.png");
    for (const QByteArray &content : {QByteArray("first"), QByteArray("\x89PNG second")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        VostrelStorage storage(client);
        std::optional<std::expected<void, Platform::BackendError>> uploaded;
        storage.upload(QUrl::fromLocalFile(path), QUrl("storage://files/u1/a%20b.png"), "image/png", &context,
                       [&](auto r) { uploaded = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return uploaded.has_value(); }, 5000));
        ASSERT_TRUE(*uploaded);
    }
    EXPECT_EQ(peer.objects().value("files/u1/a b.png"), QByteArray("\x89PNG second"));
    EXPECT_EQ(peer.requestsTo("/storage/v1/object/").last().headers.value("cache-control"), "max-age=3600");

    Loaded loaded;
    load(QUrl("storage://files/u1/a%20b.png"), loaded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.completions == 1; }, 5000));
    EXPECT_EQ(loaded.dataCalls, 1);
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(loaded.bytes, QByteArray("\x89PNG second"));
    EXPECT_EQ(loaded.response.mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(loaded.response.expectedContentLength, 11);
}

TEST_F(StorageTest, FailuresAndCancellationReachOnlyTheCompletion)
{
    Loaded missing;
    load(QUrl("storage://files/u1/none.png"), missing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing.completions == 1; }, 5000));
    EXPECT_EQ(missing.dataCalls, 0);
    ASSERT_TRUE(missing.error);

    peer.putObject("files/u1/slow.png", "bytes");
    peer.hangNext();
    Loaded cancelled;
    StorageDownload download = load(QUrl("storage://files/u1/slow.png"), cancelled);
    download.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled.completions == 1; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(cancelled.completions, 1);
    EXPECT_EQ(cancelled.dataCalls, 0);
    EXPECT_EQ(cancelled.error->kind, Platform::BackendError::Kind::Cancelled);

    // Another bucket is not the storage's: the standard loader cannot read the scheme.
    Loaded other;
    load(QUrl("storage://other/x.png"), other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.completions == 1; }, 5000));
    EXPECT_EQ(other.dataCalls, 0);
    EXPECT_TRUE(peer.requestsTo("/storage/v1/object/other").isEmpty());
}

TEST_F(StorageTest, FileUrlsGoToTheStandardLoader)
{
    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/local.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("local bytes");
    file.close();
    Loaded local;
    load(QUrl::fromLocalFile(file.fileName()), local);
    ASSERT_TRUE(QTest::qWaitFor([&] { return local.completions == 1; }, 5000));
    EXPECT_EQ(local.bytes, QByteArray("local bytes"));
    EXPECT_TRUE(peer.requests().isEmpty());
}
