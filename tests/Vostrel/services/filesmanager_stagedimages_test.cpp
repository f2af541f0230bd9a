// Pictures staged for upload: resized by purpose, written as JPEG, cached under their reference.
#include "Vostrel/records/imageuploadkind.h"
#include "Vostrel/services/filesmanager.h"
#include "Vostrel/services/imagepipeline.h"

#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"
#include "platform/backend/backendsession.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

class StagedImagesTest : public ::testing::Test
{
protected:
    StagedImagesTest() : client(QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("key")), files(&client)
    {
        Platform::ApplicationPaths::setDataFolderOverride(dir.path());
        client.setSession(Platform::BackendSession{QStringLiteral("token"), QStringLiteral("User-1")});
    }
    ~StagedImagesTest() override { Platform::ApplicationPaths::setDataFolderOverride({}); }

    QStringList stagedFiles() const
    {
        QStringList found;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(dir.path()).relativeFilePath(it.next());
        return found;
    }

    // A picture whose left half is red and right half blue, so a crop shows.
    static QImage halves(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (int y = 0; y < height; ++y)
            for (int x = width / 2; x < width; ++x)
                image.setPixel(x, y, qRgb(0, 0, 255));
        return image;
    }

    QTemporaryDir dir;
    Platform::BackendClient client;
    FilesManager files;
};

} // namespace

TEST_F(StagedImagesTest, EachKindIsResizedAndFiledUnderItsFolderAsJpeg)
{
    struct Case
    {
        const char *name;
        ImageUploadKind kind;
        QSize source;
        QSize stored;
        QString folder;
    };
    const std::vector<Case> cases{
        {"cover", ImageUploadKind::cover(QStringLiteral("ws-1")), {3200, 1001}, {1600, 500}, QStringLiteral("workspaces/ws-1")},
        {"icon", ImageUploadKind::icon(QStringLiteral("ws-2")), {401, 270}, {200, 135}, QStringLiteral("workspaces/ws-2")},
        {"workspace", ImageUploadKind::workspace(QStringLiteral("ws-3")), {1000, 333}, {200, 66}, QStringLiteral("workspaces/ws-3")},
        {"agent", ImageUploadKind::agent(QStringLiteral("ws-4")), {600, 300}, {300, 300}, QStringLiteral("workspaces/ws-4")},
        {"profile", ImageUploadKind::profile(), {300, 900}, {300, 300}, QStringLiteral("users/user-1/profile")},
    };
    const QRegularExpression uuidName(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.jpg$"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QUrl> reference = files.stageImage(halves(c.source.width(), c.source.height()), c.kind);
        ASSERT_TRUE(reference);
        EXPECT_EQ(reference->scheme(), QStringLiteral("storage"));
        EXPECT_EQ(reference->host(), QStringLiteral("files"));
        const QString path = reference->path();
        ASSERT_TRUE(path.startsWith(QLatin1Char('/') + c.folder + QLatin1Char('/'))) << path.toStdString();
        const QString fileName = path.section(QLatin1Char('/'), -1);
        EXPECT_TRUE(uuidName.match(fileName).hasMatch()) << fileName.toStdString();

        // The user id is filed in lower case.
        const QString staged = QDir(dir.path()).filePath(QStringLiteral("PendingUploads/user-1/%1/%2").arg(c.folder, fileName));
        QImageReader reader(staged);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage stored = reader.read();
        ASSERT_FALSE(stored.isNull()) << staged.toStdString();
        EXPECT_EQ(stored.size(), c.stored);
    }
    EXPECT_EQ(stagedFiles().size(), int(cases.size()));
}

TEST_F(StagedImagesTest, SquareKindsKeepTheCentreOfTheirPicture)
{
    // 900 × 300 scaled to fill 300 × 300 is 900 wide; the crop keeps the middle third, where
    // the red half meets the blue one.
    const auto reference = files.stageImage(halves(900, 300), ImageUploadKind::profile());
    ASSERT_TRUE(reference);
    const QImage stored(QDir(dir.path()).filePath(QStringLiteral("PendingUploads/user-1") + reference->path()));
    ASSERT_EQ(stored.size(), QSize(300, 300));
    const QColor left = stored.pixelColor(40, 150);
    const QColor right = stored.pixelColor(260, 150);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);
}

TEST_F(StagedImagesTest, NothingIsStagedWithoutAUserAPictureOrAWritableFolder)
{
    EXPECT_FALSE(files.stageImage(QImage(), ImageUploadKind::profile()));
    EXPECT_FALSE(files.stageImage(QImage(0, 10, QImage::Format_RGB32), ImageUploadKind::cover(QStringLiteral("w"))));

    client.setSession(std::nullopt);
    EXPECT_FALSE(files.stageImage(halves(400, 400), ImageUploadKind::profile()));
    client.setSession(Platform::BackendSession{QStringLiteral("token"), QString()});
    EXPECT_FALSE(files.stageImage(halves(400, 400), ImageUploadKind::profile()));
    EXPECT_TRUE(stagedFiles().isEmpty());

    // A file where the folder should be.
    client.setSession(Platform::BackendSession{QStringLiteral("token"), QStringLiteral("user-2")});
    QFile blocker(QDir(dir.path()).filePath(QStringLiteral("PendingUploads")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(files.stageImage(halves(400, 400), ImageUploadKind::profile()));
    EXPECT_EQ(stagedFiles(), QStringList{QStringLiteral("PendingUploads")});
}

TEST_F(StagedImagesTest, TheStagedPictureLoadsThroughThePipelineUnderItsReference)
{
    ImagePipeline::shared().setStorageLoader({}); // nothing could be fetched from the backend
    const auto reference = files.stageImage(halves(800, 800), ImageUploadKind::agent(QStringLiteral("ws")));
    ASSERT_TRUE(reference);
    for (const int width : {0, 120}) {
        SCOPED_TRACE(width);
        QObject owner;
        ImageRequest *request = ImagePipeline::shared().load(*reference, width, &owner);
        QSignalSpy loaded(request, &ImageRequest::loaded);
        QSignalSpy failed(request, &ImageRequest::failed);
        ASSERT_TRUE(loaded.wait(10000) || !loaded.isEmpty());
        EXPECT_TRUE(failed.isEmpty());
        EXPECT_EQ(request->image().width(), width == 0 ? 300 : 120);
    }
}

TEST_F(StagedImagesTest, SoakEveryAnsweredReferenceHasItsPictureAndNoFailureLeavesAFile)
{
    // A seeded run of stagings among sign-outs, empty pictures and a folder that cannot be made.
    const quint32 seed = 20261217;
    SCOPED_TRACE(seed);
    QRandomGenerator random(seed);
    const QList<ImageUploadKind> kinds{ImageUploadKind::cover(QStringLiteral("ws-a")), ImageUploadKind::icon(QStringLiteral("ws-a")),
                                       ImageUploadKind::workspace(QStringLiteral("ws-b")), ImageUploadKind::agent(QStringLiteral("ws-c")),
                                       ImageUploadKind::profile()};
    const QString blockedFolder = QDir(dir.path()).filePath(QStringLiteral("PendingUploads/user-1/workspaces/ws-b"));
    QHash<QString, QSize> answered; // reference path -> stored size
    int refusals = 0;
    for (int step = 0; step < 120; ++step) {
        const int fault = random.bounded(10);
        const ImageUploadKind &kind = kinds.at(random.bounded(int(kinds.size())));
        QImage picture(QSize(20 + random.bounded(900), 20 + random.bounded(900)), QImage::Format_RGB32);
        picture.fill(QColor::fromRgb(random.generate()));
        bool expectRefusal = false;
        if (fault == 0) {
            client.setSession(std::nullopt);
            expectRefusal = true;
        } else if (fault == 1) {
            picture = QImage();
            expectRefusal = true;
        } else if (fault == 2 && !QFileInfo::exists(blockedFolder)) {
            // A plain file where one kind's folder belongs.
            QDir().mkpath(QFileInfo(blockedFolder).path());
            QFile blocker(blockedFolder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        if (QFileInfo(blockedFolder).isFile() && kind.kind() == ImageUploadKind::Kind::workspace)
            expectRefusal = true;
        const QStringList before = stagedFiles();
        const std::optional<QUrl> reference = files.stageImage(picture, kind);
        client.setSession(Platform::BackendSession{QStringLiteral("token"), QStringLiteral("user-1")});
        if (expectRefusal) {
            EXPECT_FALSE(reference) << "step " << step;
            EXPECT_EQ(stagedFiles(), before) << "step " << step << ": a refusal leaves nothing behind";
            ++refusals;
            continue;
        }
        ASSERT_TRUE(reference) << "step " << step;
        EXPECT_FALSE(answered.contains(reference->path())) << "every staging gets its own file";
        const QImage stored(QDir(dir.path()).filePath(QStringLiteral("PendingUploads/user-1") + reference->path()));
        ASSERT_FALSE(stored.isNull()) << "step " << step;
        answered.insert(reference->path(), stored.size());
        if (random.bounded(4) == 0 && QFileInfo(blockedFolder).isFile())
            QFile::remove(blockedFolder); // the obstacle goes away again
    }
    EXPECT_GT(refusals, 5);
    EXPECT_GT(answered.size(), 60);
    // Every answered picture is still there at the size it was stored, and nothing else is.
    int pictures = 0;
    for (const QString &file : stagedFiles()) {
        if (file.endsWith(QStringLiteral(".jpg")))
            ++pictures;
    }
    EXPECT_EQ(pictures, answered.size());
    for (auto it = answered.cbegin(); it != answered.cend(); ++it)
        EXPECT_EQ(QImage(QDir(dir.path()).filePath(QStringLiteral("PendingUploads/user-1") + it.key())).size(), it.value());
}
