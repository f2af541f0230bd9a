#include "Vostrel/records/attachmentowner.h"
#include "Vostrel/records/imageuploadkind.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vostrel;

TEST(UploadFolders, PicturesGoToTheirKindsFolder)
{
    const struct
    {
        ImageUploadKind kind;
        const char *folder;
    } cases[] = {
        {ImageUploadKind::agent(QStringLiteral("w1")), "workspaces/w1"},
        {ImageUploadKind::cover(QStringLiteral("w2")), "workspaces/w2"},
        {ImageUploadKind::icon(QStringLiteral("w3")), "workspaces/w3"},
        {ImageUploadKind::workspace(QStringLiteral("w4")), "workspaces/w4"},
        {ImageUploadKind::profile(), "users/u-9/profile"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.kind.folderPath(QStringLiteral("u-9")), QString::fromUtf8(c.folder)) << c.folder;
}

TEST(UploadFolders, AttachedFilesGoByOwnerAndIgnoreTheOtherId)
{
    const struct
    {
        AttachmentOwner owner;
        const char *folder;
    } cases[] = {
        {AttachmentOwner::task, "workspaces/ws/tasks"},
        {AttachmentOwner::note, "workspaces/ws/notes"},
        {AttachmentOwner::message, "users/me/messages"},
    };
    for (const auto &c : cases) {
        const QString folder = uploadFolderPath(QStringLiteral("me"), QStringLiteral("ws"), c.owner);
        EXPECT_EQ(folder, QString::fromUtf8(c.folder));
        EXPECT_FALSE(folder.endsWith(u'/'));
    }
}

TEST(ImageUploadKind, TargetSizesByKind)
{
    const struct
    {
        ImageUploadKind kind;
        QSizeF picture;
        QSize expected;
    } cases[] = {
        {ImageUploadKind::cover(u"w"_qs), {4000, 3000}, {1600, 1200}},
        {ImageUploadKind::icon(u"w"_qs), {4000, 3000}, {180, 135}},
        {ImageUploadKind::workspace(u"w"_qs), {4000, 3000}, {200, 150}},
        {ImageUploadKind::profile(), {4000, 3000}, {300, 300}},
        {ImageUploadKind::agent(u"w"_qs), {3000, 4000}, {300, 300}},
        {ImageUploadKind::cover(u"w"_qs), {100, 50}, {1600, 800}},
        {ImageUploadKind::icon(u"w"_qs), {50, 100}, {135, 270}},
        {ImageUploadKind::cover(u"w"_qs), {3, 7}, {1600, 3733}},
        {ImageUploadKind::workspace(u"w"_qs), {7, 3}, {200, 85}},
    };
    for (const auto &c : cases) {
        const auto size = c.kind.targetSize(c.picture);
        ASSERT_TRUE(size.has_value()) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(*size, c.expected) << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(ImageUploadKind, PicturesWithoutWidthOrHeightAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QSizeF sizes[] = {{0, 100}, {100, 0}, {0, 0}, {-5, 10}, {nan, 10}, {10, inf}};
    for (const ImageUploadKind &kind : {ImageUploadKind::cover(u"w"_qs), ImageUploadKind::icon(u"w"_qs),
                                        ImageUploadKind::workspace(u"w"_qs), ImageUploadKind::profile()}) {
        for (const QSizeF &size : sizes) {
            const auto result = kind.targetSize(size);
            ASSERT_FALSE(result.has_value()) << size.width() << "x" << size.height();
            EXPECT_EQ(result.error().code, ImageUploadError::Code::emptyPicture);
            EXPECT_FALSE(result.error().message.isEmpty());
        }
    }
    const auto prepared = ImageUploadKind::cover(u"w"_qs).preparedImage(QImage());
    ASSERT_FALSE(prepared.has_value());
    EXPECT_EQ(prepared.error().code, ImageUploadError::Code::emptyPicture);
}

TEST(ImageUploadKind, SizesThatCannotBeDrawnAreRefused)
{
    const struct
    {
        ImageUploadKind kind;
        QSizeF picture;
    } cases[] = {
        {ImageUploadKind::cover(u"w"_qs), {100000, 1}},    // height rounds down to 0
        {ImageUploadKind::workspace(u"w"_qs), {100000, 1}},
        {ImageUploadKind::icon(u"w"_qs), {1, 100000}},     // 135 x 13,500,000
        {ImageUploadKind::cover(u"w"_qs), {1, 1e300}},
    };
    for (const auto &c : cases) {
        const auto size = c.kind.targetSize(c.picture);
        ASSERT_FALSE(size.has_value()) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(size.error().code, ImageUploadError::Code::notDrawable);
    }
}

TEST(ImageUploadKind, ProfileIsCutFromTheMiddleOfTheScaledPicture)
{
    // The shorter side becomes 300: 800 x 600 scales to 400 x 300 and the centre is kept.
    QImage picture(800, 600, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QPainter painter(&picture);
    painter.fillRect(QRect(100, 0, 600, 600), Qt::blue); // the middle 600 columns
    painter.end();

    const auto prepared = ImageUploadKind::profile().preparedImage(picture);
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(prepared->size(), QSize(300, 300));
    // Scaled, red occupies 50 columns on each side, and the crop removes exactly 50.
    for (const QPoint p : {QPoint(2, 150), QPoint(150, 150), QPoint(297, 150), QPoint(150, 2)})
        EXPECT_EQ(QColor(prepared->pixel(p)).blue(), 255) << p.x() << "," << p.y();
}

TEST(ImageUploadKind, PreparedPicturesHaveTheTargetSize)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const struct
    {
        ImageUploadKind kind;
        QSize expected;
    } cases[] = {
        {ImageUploadKind::cover(u"w"_qs), {1600, 1200}},
        {ImageUploadKind::icon(u"w"_qs), {180, 135}},
        {ImageUploadKind::workspace(u"w"_qs), {200, 150}},
        {ImageUploadKind::agent(u"w"_qs), {300, 300}},
    };
    for (const auto &c : cases) {
        const auto prepared = c.kind.preparedImage(picture);
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->size(), c.expected);
        EXPECT_TRUE(prepared->hasAlphaChannel());
        EXPECT_EQ(QColor(prepared->pixel(prepared->width() / 2, prepared->height() / 2)), QColor(Qt::green));
    }
}
