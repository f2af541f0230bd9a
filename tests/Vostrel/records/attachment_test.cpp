#include "Vostrel/records/attachment.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

QJsonValue parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

const QUuid sampleId = QUuid::fromString(QStringLiteral("6f1c7c4e-3b0e-4a57-9a51-0f3c8f0c1d2e"));

} // namespace

TEST(Attachment, RoundTripsWithAndWithoutTranscript)
{
    const Attachment cases[] = {
        Attachment(sampleId, "memo.m4a", QUrl("https://files.example/memo.m4a"), QStringLiteral("Buy milk")),
        Attachment(sampleId, "memo.m4a", QUrl("https://files.example/memo.m4a")),
        Attachment(sampleId, "", QUrl("file:///home/u/notes%20v2.txt"), QString()),
        Attachment(sampleId, "report.pdf", QUrl("storage/user/report.pdf")),
    };
    for (const Attachment &attachment : cases) {
        const QJsonValue json = attachment.toJson(Platform::JsonCoder::row());
        EXPECT_EQ(json.toObject().contains("transcript"), attachment.transcript().has_value());
        const auto decoded = Attachment::fromJson(json, Platform::JsonCoder::row());
        ASSERT_TRUE(decoded.has_value()) << qPrintable(decoded.error().message);
        EXPECT_EQ(*decoded, attachment);
    }
}

TEST(Attachment, WritesTheKeyedForm)
{
    const Attachment attachment(sampleId, "a.png", QUrl("https://files.example/a.png"));
    const QJsonObject json = attachment.toJson(Platform::JsonCoder::row()).toObject();
    EXPECT_EQ(json.keys(), (QStringList{"id", "name", "url"}));
    EXPECT_EQ(json.value("id").toString(), "6f1c7c4e-3b0e-4a57-9a51-0f3c8f0c1d2e");
    EXPECT_EQ(json.value("url").toString(), "https://files.example/a.png");
}

TEST(Attachment, EqualityComparesEveryField)
{
    const Attachment base(sampleId, "a", QUrl("https://x.example/a"), std::nullopt);
    Attachment emptyTranscript = base;
    emptyTranscript.setTranscript(QString());
    EXPECT_NE(base, emptyTranscript);
    Attachment renamed = base;
    renamed.setName("b");
    EXPECT_NE(base, renamed);
    Attachment moved = base;
    moved.setUrl(QUrl("https://x.example/b"));
    EXPECT_NE(base, moved);
    Attachment other = base;
    other.setId(QUuid::createUuid());
    EXPECT_NE(base, other);
    EXPECT_EQ(base, Attachment(sampleId, "a", QUrl("https://x.example/a")));
}

TEST(Attachment, FreshAttachmentsGetDistinctIds)
{
    const Attachment a("a", QUrl("https://x.example/a"));
    const Attachment b("a", QUrl("https://x.example/a"));
    EXPECT_FALSE(a.id().isNull());
    EXPECT_NE(a.id(), b.id());
}

TEST(Attachment, DecodingAcceptsUpperCaseIdsAndNullTranscript)
{
    const auto decoded = Attachment::fromJson(
        parse(R"({"id":"6F1C7C4E-3B0E-4A57-9A51-0F3C8F0C1D2E","name":"n","url":"https://x.example","transcript":null,"size":4})"),
        Platform::JsonCoder::row());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->id(), sampleId);
    EXPECT_FALSE(decoded->transcript().has_value());
}

TEST(Attachment, DecodingRefusesMissingOrBrokenMembers)
{
    struct Case
    {
        const char *json;
        const char *message; // empty: any
    };
    const Case cases[] = {
        {R"({"name":"n","url":"https://x.example"})", "No value associated with key \"id\"."},
        {R"({"id":"6f1c7c4e-3b0e-4a57-9a51-0f3c8f0c1d2e","url":"https://x.example"})",
         "No value associated with key \"name\"."},
        {R"({"id":"6f1c7c4e-3b0e-4a57-9a51-0f3c8f0c1d2e","name":"n"})", "No value associated with key \"url\"."},
        {R"({"id":"not-a-uuid","name":"n","url":"https://x.example"})", ""},
        {R"({"id":"{6f1c7c4e-3b0e-4a57-9a51-0f3c8f0c1d2e}","name":"n","url":"https://x.example"})", ""},
        {R"({"id":"6f1c7c4e-3b0e-4a57-9a51-0f3c8f0c1d2e","name":"n","url":""})", ""},
        {R"({"id":"6f1c7c4e-3b0e-4a57-9a51-0f3c8f0c1d2e","name":"n","url":"http://[::1"})", ""},
        {R"({"id":"6f1c7c4e-3b0e-4a57-9a51-0f3c8f0c1d2e","name":3,"url":"https://x.example"})", ""},
        {R"({"id":"6f1c7c4e-3b0e-4a57-9a51-0f3c8f0c1d2e","name":"n","url":"https://x.example","transcript":5})", ""},
    };
    for (const Case &c : cases) {
        const auto decoded = Attachment::fromJson(parse(c.json), Platform::JsonCoder::row());
        ASSERT_FALSE(decoded.has_value()) << c.json;
        if (*c.message) {
            EXPECT_EQ(decoded.error().message, QString::fromUtf8(c.message));
        }
    }
    EXPECT_FALSE(Attachment::fromJson(QJsonValue("x"), Platform::JsonCoder::row()).has_value());
}
