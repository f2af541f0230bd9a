#include "Vostrel/ui/design/avatarview.h"
#include "Vostrel/ui/design/imagehelpers.h"
#include "Vostrel/services/imagepipeline.h"
#include "support/expectsoon.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(ImageHelpers, BlurHashDecodesThePublishedFormat)
{
    const QString hash = QStringLiteral("LEHV6nWB2yk8pyo0adR*.7kCMdnj");
    const auto image = ImageHelpers::fromBlurHash(hash, QSizeF(32.7, 32), 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(32, 32));
    EXPECT_EQ(image->format(), QImage::Format_RGB888);
    EXPECT_FALSE(image->hasAlphaChannel());
    EXPECT_FALSE(ImageHelpers::fromBlurHash(QStringLiteral("LEHV6"), QSizeF(8, 8)));         // too short
    EXPECT_FALSE(ImageHelpers::fromBlurHash(hash + QStringLiteral("xx"), QSizeF(8, 8)));      // wrong length
    EXPECT_FALSE(ImageHelpers::fromBlurHash(hash, QSizeF(0.5, 8)));                           // empty bitmap
    // A character outside the alphabet counts as nothing and does not fail the decode.
    QString odd = hash;
    odd[10] = QLatin1Char('!');
    EXPECT_TRUE(ImageHelpers::fromBlurHash(odd, QSizeF(8, 8)));
}

TEST(ImageHelpers, EncodeResizeAndCrop)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    const auto jpeg = ImageHelpers::jpegData(image, 0.8);
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->startsWith("\xFF\xD8"));
    EXPECT_EQ(ImageHelpers::resized(image, 30, 70)->size(), QSize(30, 70));
    EXPECT_EQ(ImageHelpers::croppedToFill(image, 300, 300)->size(), QSize(300, 300));
    EXPECT_FALSE(ImageHelpers::jpegData(QImage(), 0.8));
    EXPECT_FALSE(ImageHelpers::resized(image, 0, 5));
}

TEST(ImagePipeline, DecodesScaledAndRefusesBrokenOrHugePictures)
{
    QImage big(1000, 500, QImage::Format_RGB32);
    big.fill(Qt::blue);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        big.save(&buffer, "PNG");
    }
    EXPECT_EQ(ImagePipeline::decode(png, 105).size(), QSize(105, 52));
    EXPECT_EQ(ImagePipeline::decode(png, 0).size(), QSize(1000, 500));
    EXPECT_TRUE(ImagePipeline::decode(QByteArray("not a picture"), 105).isNull());
    EXPECT_TRUE(ImagePipeline::decode(png.left(60), 105).isNull());
    // A PNG header claiming 60000 × 60000 pixels is refused before any decoding.
    QByteArray huge = png.left(33);
    const auto put32 = [&huge](int offset, quint32 v) {
        for (int i = 0; i < 4; ++i)
            huge[offset + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    put32(16, 60000);
    put32(20, 60000);
    EXPECT_TRUE(ImagePipeline::decode(huge, 105).isNull());
}

TEST(Avatar, FallsBackToTheTileOrDefaultPictureAndCancelsOnHide)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n garbage");
    file.close();

    AvatarView avatar(40, AvatarShape::rounded);
    avatar.setColor(QColor(0x33, 0x66, 0xCC));
    EXPECT_EQ(avatar.content(), AvatarView::Content::tile);
    avatar.setImageUrl(QUrl::fromLocalFile(broken));
    avatar.show();
    EXPECT_EQ(avatar.content(), AvatarView::Content::loading);
    EXPECT_EQ(avatar.spinnerSize(), 16);
    EXPECT_SOON_EQ(avatar.content(), AvatarView::Content::tile);
    avatar.setColor(std::nullopt);
    EXPECT_EQ(avatar.content(), AvatarView::Content::defaultPicture);

    // Loading state takes precedence and requests nothing.
    avatar.setLoading(true);
    EXPECT_EQ(avatar.content(), AvatarView::Content::loading);
    avatar.setLoading(false);

    // A picture that loads fills the avatar.
    const QString good = dir.filePath(QStringLiteral("good.png"));
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(good));
    avatar.setImageUrl(QUrl::fromLocalFile(good));
    EXPECT_SOON_EQ(avatar.content(), AvatarView::Content::picture);

    // Hidden while loading: the request is dropped, and showing it again loads anew.
    ImagePipeline::shared().clearMemoryCache();
    AvatarView second(30, AvatarShape::circle);
    EXPECT_EQ(second.spinnerSize(), 10);
    second.setImageUrl(QUrl::fromLocalFile(good));
    second.show();
    second.hide();
    QTest::qWait(50);
    EXPECT_EQ(second.content(), AvatarView::Content::loading);
    second.show();
    EXPECT_SOON_EQ(second.content(), AvatarView::Content::picture);
}

TEST(Avatar, ClipAndPattern)
{
    EXPECT_EQ(AvatarView::clipPath(QRectF(0, 0, 40, 40), AvatarShape::rounded).boundingRect(), QRectF(0, 0, 40, 40));
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    AvatarView::paintTile(painter, QRectF(0, 0, 40, 40), AvatarShape::rounded, QColor(0x33, 0x66, 0xCC), std::nullopt);
    painter.end();
    // The radius-12 corner stays clear; the lower left is darker than the upper right.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_LT(qGray(image.pixel(8, 34)), qGray(image.pixel(32, 6)));
}
