#include "platform/uuid.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <gtest/gtest.h>

TEST(Uuid, Md5FormIsTheDigestCutIntoGroups)
{
    struct Case
    {
        QString text;
        const char *expected;
    } const cases[] = {
        {QString(), "d41d8cd9-8f00-b204-e980-0998ecf8427e"},
        {QStringLiteral("abc"), "90015098-3cd2-4fb0-d696-3f7d28e17f72"},
        {QStringLiteral("The quick brown fox jumps over the lazy dog"), "9e107d9d-372b-b682-6bd8-1d3542a419d6"},
        // UTF-8 bytes, not UTF-16: "é" is c3 a9.
        {QStringLiteral("\u00e9"), "66ddcd97-cfde-abb2-f6fb-8a999b4bc76f"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Platform::uuidStringFromMD5(c.text), QString::fromLatin1(c.expected)) << c.expected;
}

TEST(Uuid, FreshIdsAreLowerCaseWithoutBracesAndDistinct)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString id = Platform::newUuidString();
        EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 50);
}
