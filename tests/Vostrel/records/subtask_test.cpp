#include "Vostrel/records/subtask.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using Vostrel::Subtask;

namespace {

QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(Subtask, CodedFormWritesAllKeysWithUpperCaseId)
{
    const QUuid id = QUuid::fromString(QStringLiteral("6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"));
    const Subtask subtask(id, true, QStringLiteral("Buy milk"));
    const QJsonObject json = subtask.toJson().toObject();
    EXPECT_EQ(json.value("id").toString(), QStringLiteral("6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B"));
    EXPECT_EQ(json.value("isCompleted").toBool(), true);
    EXPECT_EQ(json.value("title").toString(), QStringLiteral("Buy milk"));
    EXPECT_EQ(json.size(), 3);

    const auto decoded = Subtask::fromJson(json);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, subtask);
    EXPECT_EQ(decoded->toJson(), subtask.toJson());
}

TEST(Subtask, ReadsIdsInEitherCaseAndIgnoresUnknownKeys)
{
    const auto lower = Subtask::fromJson(
        object(R"({"id":"6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b","isCompleted":false,"title":"x","extra":1})"));
    const auto upper = Subtask::fromJson(
        object(R"({"id":"6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B","isCompleted":false,"title":"x"})"));
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(*lower, *upper);
}

TEST(Subtask, RefusesMissingOrMistypedKeysAndBadIds)
{
    const char *bad[] = {
        R"({"isCompleted":false,"title":"x"})",
        R"({"id":"6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b","title":"x"})",
        R"({"id":"6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b","isCompleted":false})",
        R"({"id":"6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b","isCompleted":"no","title":"x"})",
        R"({"id":"6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b","isCompleted":false,"title":7})",
        R"({"id":"not-a-uuid","isCompleted":false,"title":"x"})",
        R"({"id":"{6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b}","isCompleted":false,"title":"x"})",
        R"({"id":"6f1c2a3b4d5e4f608a9b0c1d2e3f4a5b","isCompleted":false,"title":"x"})",
        R"({"id":42,"isCompleted":false,"title":"x"})",
    };
    for (const char *json : bad) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(Subtask::fromJson(object(json)).has_value());
    }
    EXPECT_FALSE(Subtask::fromJson(QJsonValue(QStringLiteral("x"))).has_value());
}

TEST(Subtask, NewItemsGetDistinctIdsAndCompareAllFields)
{
    const Subtask a(QStringLiteral("Same"));
    const Subtask b(QStringLiteral("Same"));
    EXPECT_FALSE(a.id().isNull());
    EXPECT_NE(a.id(), b.id());
    EXPECT_NE(a, b);
    Subtask c = a;
    EXPECT_EQ(c, a);
    c.setIsCompleted(true);
    EXPECT_NE(c, a);
}
