#include "Vostrel/services/imagesearchjson.h"
#include "Vostrel/services/unsplashresponse.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VOSTREL_FIXTURES_DIR "/imagesearch/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return file.readAll();
}

UnsplashImage samplePhoto()
{
    UnsplashImage image;
    image.id = QStringLiteral("p1");
    image.description = QStringLiteral("desc");
    image.urls = {QStringLiteral("t"), QStringLiteral("r")};
    image.links = {QStringLiteral("d")};
    image.user = {QStringLiteral("n"), {QStringLiteral("h")}};
    image.height = 10;
    image.width = 20;
    image.color = QStringLiteral("#000000");
    image.blurHash = QStringLiteral("b");
    return image;
}

} // namespace

TEST(UnsplashResponse, DecodesARecordedSearchPage)
{
    const auto page = UnsplashResponse::fromServiceAnswer(fixture("search-page.json"));
    ASSERT_TRUE(page.has_value()) << page.error().message.toStdString();
    ASSERT_EQ(page->results.size(), 2);

    const UnsplashImage &first = page->results[0];
    EXPECT_EQ(first.id, QStringLiteral("a1B2c3"));
    EXPECT_EQ(first.description, QStringLiteral("A lake below the mountains"));
    EXPECT_EQ(first.urls.raw, QStringLiteral("https://images.example.org/photo-1?ixid=abc"));
    EXPECT_EQ(first.urls.thumb, QStringLiteral("https://images.example.org/photo-1?w=200"));
    EXPECT_EQ(first.links.downloadLocation, QStringLiteral("https://api.example.org/photos/a1B2c3/download?ixid=abc"));
    EXPECT_EQ(first.user.name, QStringLiteral("Jana Novak"));
    EXPECT_EQ(first.user.links.html, QStringLiteral("https://example.org/@jana"));
    EXPECT_EQ(first.height, 4000);
    EXPECT_EQ(first.width, 6000);
    EXPECT_EQ(first.color, QStringLiteral("#26408c"));
    EXPECT_EQ(first.blurHash, QStringLiteral("LKO2?U%2Tw=w]~RBVZRi};RPxuwH"));

    // A null description is absent; a key already in camelCase survives the conversion.
    const UnsplashImage &second = page->results[1];
    EXPECT_EQ(second.description, std::nullopt);
    EXPECT_EQ(second.height, 1080.5);
    EXPECT_EQ(second.blurHash, QStringLiteral("L00000fQfQfQfQfQfQfQfQfQfQfQ"));
}

TEST(UnsplashResponse, DecodesTheTopicPhotosWithoutDescription)
{
    const auto photos = UnsplashImage::listFromServiceAnswer(fixture("topic-photos.json"));
    ASSERT_TRUE(photos.has_value()) << photos.error().message.toStdString();
    ASSERT_EQ(photos->size(), 1);
    EXPECT_EQ(photos->first().description, std::nullopt);
    EXPECT_EQ(photos->first().links.downloadLocation, QStringLiteral("https://api.example.org/photos/w1/download"));
}

TEST(UnsplashResponse, RefusesMalformedAnswers)
{
    struct Case { const char *file; ImageSearchError::Kind kind; const char *mention; };
    const Case cases[] = {
        {"page-without-results.json", ImageSearchError::Kind::unexpectedContent, "results"},
        {"photo-missing-width.json", ImageSearchError::Kind::unexpectedContent, "width"},
        {"truncated.json", ImageSearchError::Kind::malformedJSON, ""},
        {"topic-photos.json", ImageSearchError::Kind::unexpectedContent, "object"}, // an array is no page
    };
    for (const Case &c : cases) {
        const auto page = UnsplashResponse::fromServiceAnswer(fixture(c.file));
        ASSERT_FALSE(page.has_value()) << c.file;
        EXPECT_EQ(page.error().kind, c.kind) << c.file;
        EXPECT_FALSE(page.error().message.isEmpty()) << c.file;
        EXPECT_TRUE(page.error().message.contains(QString::fromLatin1(c.mention))) << c.file;
    }
    EXPECT_FALSE(UnsplashImage::listFromServiceAnswer(fixture("search-page.json")).has_value());
    EXPECT_FALSE(UnsplashImage::listFromServiceAnswer(QByteArray()).has_value());
}

TEST(UnsplashResponse, EmptyResultsGiveNoPhotos)
{
    const auto page = UnsplashResponse::fromServiceAnswer(fixture("empty-page.json"));
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(page->results.isEmpty());
}

TEST(UnsplashImage, EveryMemberButDescriptionIsRequiredWithItsType)
{
    const QJsonObject valid = samplePhoto().toJson().toObject();
    ASSERT_TRUE(UnsplashImage::fromJson(valid).has_value());
    const char *required[] = {"id", "urls", "links", "user", "height", "width", "color", "blurHash"};
    for (const char *key : required) {
        QJsonObject missing = valid;
        missing.remove(QString::fromLatin1(key));
        EXPECT_FALSE(UnsplashImage::fromJson(missing).has_value()) << "without " << key;
        QJsonObject wrongType = valid;
        wrongType.insert(QString::fromLatin1(key), QJsonValue(true));
        EXPECT_FALSE(UnsplashImage::fromJson(wrongType).has_value()) << "wrong type " << key;
    }
    QJsonObject nested = valid;
    nested.insert(QStringLiteral("user"), QJsonObject{{QStringLiteral("name"), QStringLiteral("n")}});
    EXPECT_FALSE(UnsplashImage::fromJson(nested).has_value());
    QJsonObject badDescription = valid;
    badDescription.insert(QStringLiteral("description"), 5);
    EXPECT_FALSE(UnsplashImage::fromJson(badDescription).has_value());
}

TEST(UnsplashImage, EncodesCamelCaseKeysAndRoundTrips)
{
    const UnsplashImage photo = samplePhoto();
    const QJsonObject json = photo.toJson().toObject();
    EXPECT_TRUE(json.contains(QStringLiteral("blurHash")));
    EXPECT_FALSE(json.contains(QStringLiteral("blur_hash")));
    EXPECT_EQ(json.value(QStringLiteral("links")).toObject().value(QStringLiteral("downloadLocation")).toString(),
              QStringLiteral("d"));
    EXPECT_EQ(UnsplashImage::fromJson(json), photo);

    UnsplashImage withoutDescription = photo;
    withoutDescription.description.reset();
    EXPECT_FALSE(withoutDescription.toJson().toObject().contains(QStringLiteral("description")));
    EXPECT_EQ(UnsplashImage::fromJson(withoutDescription.toJson()), withoutDescription);

    const UnsplashResponse page{{photo, withoutDescription}};
    EXPECT_EQ(UnsplashResponse::fromJson(page.toJson()), page);
}

TEST(UnsplashImage, EqualityAndHashCoverEveryField)
{
    const UnsplashImage base = samplePhoto();
    EXPECT_EQ(base, samplePhoto());
    EXPECT_EQ(qHash(base), qHash(samplePhoto()));

    using Edit = void (*)(UnsplashImage &);
    const Edit edits[] = {
        [](UnsplashImage &i) { i.id += u'x'; },
        [](UnsplashImage &i) { i.description.reset(); },
        [](UnsplashImage &i) { i.description = QString(); },
        [](UnsplashImage &i) { i.urls.thumb += u'x'; },
        [](UnsplashImage &i) { i.urls.raw += u'x'; },
        [](UnsplashImage &i) { i.links.downloadLocation += u'x'; },
        [](UnsplashImage &i) { i.user.name += u'x'; },
        [](UnsplashImage &i) { i.user.links.html += u'x'; },
        [](UnsplashImage &i) { i.height += 1; },
        [](UnsplashImage &i) { i.width += 1; },
        [](UnsplashImage &i) { i.color += u'x'; },
        [](UnsplashImage &i) { i.blurHash += u'x'; },
    };
    QSet<UnsplashImage> all{base};
    for (Edit edit : edits) {
        UnsplashImage changed = base;
        edit(changed);
        EXPECT_NE(changed, base);
        all.insert(changed);
    }
    EXPECT_EQ(all.size(), std::size(edits) + 1);
}

TEST(ImageSearchJson, SnakeCaseKeysBecomeCamelCase)
{
    struct Case { const char *in; const char *out; };
    const Case cases[] = {
        {"blur_hash", "blurHash"},
        {"download_location", "downloadLocation"},
        {"blurHash", "blurHash"},
        {"id", "id"},
        {"_private", "_private"},
        {"trailing_", "trailing_"},
        {"a__b", "aB"},
        {"total_pages_count", "totalPagesCount"},
        {"UPPER_CASE", "upperCase"},
        {"__", "__"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImageSearchJson::convertKeyFromSnakeCase(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}
