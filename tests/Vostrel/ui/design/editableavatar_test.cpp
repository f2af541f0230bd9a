// The avatar that takes a new picture: chooser, staging and the hand-over of the reference.
#include "Vostrel/services/filesmanager.h"
#include "Vostrel/ui/design/editableavatar.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/imageimportermodifier.h"

#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"
#include "platform/backend/backendsession.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QFileDialog>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

class EditableAvatarTest : public ::testing::Test
{
protected:
    EditableAvatarTest() : client(QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("key")), files(&client)
    {
        Platform::ApplicationPaths::setDataFolderOverride(dir.filePath(QStringLiteral("data")));
        client.setSession(Platform::BackendSession{QStringLiteral("token"), QStringLiteral("user-1")});
    }
    ~EditableAvatarTest() override { Platform::ApplicationPaths::setDataFolderOverride({}); }

    QString writePicture(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(20, 140, 90));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir dir;
    Platform::BackendClient client;
    FilesManager files;
    QList<QUrl> handed;
};

} // namespace

TEST_F(EditableAvatarTest, TheBadgeOverhangsTheLowerRightCorner)
{
    EditableAvatar avatar(40, AvatarShape::rounded, ImageUploadKind::profile(), [](const QUrl &) {});
    EXPECT_EQ(avatar.avatar()->avatarSize(), 40);
    EXPECT_EQ(avatar.avatar()->geometry(), QRect(0, 0, 40, 40));
    EXPECT_EQ(avatar.badgeRect(), QRectF(20, 20, 22, 22));
    EXPECT_EQ(avatar.sizeHint(), QSize(45, 45)) << "room for the overhang and the badge's shadow";
}

TEST_F(EditableAvatarTest, APickedPictureIsStagedAndItsReferenceHandedOverAfterThisTurn)
{
    EditableAvatar avatar(64, AvatarShape::circle, ImageUploadKind::workspace(QStringLiteral("ws-9")),
                          [this](const QUrl &url) { handed << url; });
    avatar.setFilesManager(&files);
    avatar.show();

    QTest::mouseClick(&avatar, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    ASSERT_TRUE(avatar.isFileExplorerPresented());
    QPointer<QFileDialog> dialog = avatar.importer()->dialog();
    ASSERT_TRUE(dialog);
    dialog->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 5000));
    EXPECT_FALSE(avatar.isFileExplorerPresented()) << "cancelling closes the chooser";
    EXPECT_TRUE(handed.isEmpty());

    ASSERT_TRUE(avatar.importer()->importFile(writePicture(QStringLiteral("photo.png"), {800, 400})));
    EXPECT_TRUE(handed.isEmpty()) << "the owner hears of it on the next turn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handed.isEmpty(); }, 5000));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].scheme(), QStringLiteral("storage"));
    EXPECT_TRUE(handed[0].path().startsWith(QStringLiteral("/workspaces/ws-9/")));
    const QImage staged(dir.filePath(QStringLiteral("data/PendingUploads/user-1")) + handed[0].path());
    EXPECT_EQ(staged.size(), QSize(200, 100));
}

TEST_F(EditableAvatarTest, FailuresHandNothingOver)
{
    EditableAvatar avatar(40, AvatarShape::circle, ImageUploadKind::profile(), [this](const QUrl &url) { handed << url; });
    const QString picture = writePicture(QStringLiteral("a.png"), {100, 100});

    // No files manager to stage with.
    avatar.importer()->importFile(picture);
    // Signed out.
    avatar.setFilesManager(&files);
    client.setSession(std::nullopt);
    avatar.importer()->importFile(picture);
    // Not a picture.
    client.setSession(Platform::BackendSession{QStringLiteral("token"), QStringLiteral("user-1")});
    QFile broken(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG not really");
    broken.close();
    EXPECT_FALSE(avatar.importer()->importFile(broken.fileName()));

    QTest::qWait(50);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("data/PendingUploads"))).exists());
}
