#include "platform/try.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <expected>
#include <memory>

namespace {

struct ReadError
{
    QString field;
};

std::expected<int, ReadError> readInt(bool ok, const char *field, int value)
{
    if (!ok)
        return std::unexpected(ReadError{QString::fromLatin1(field)});
    return value;
}

std::expected<std::unique_ptr<int>, ReadError> readBox(bool ok)
{
    if (!ok)
        return std::unexpected(ReadError{QStringLiteral("box")});
    return std::make_unique<int>(7);
}

// Reads three fields the way row readers do; counts how far it got.
std::expected<int, ReadError> readAll(bool a, bool box, bool c, int &reached)
{
    reached = 0;
    const int first = VTRY(readInt(a, "a", 1));
    reached = 1;
    std::unique_ptr<int> boxed = VTRY(readBox(box));
    reached = 2;
    const int third = VTRY(readInt(c, "c", 100));
    reached = 3;
    return first + *boxed + third;
}

} // namespace

TEST(Try, YieldsValuesAndStopsAtTheFirstError)
{
    const struct Case
    {
        bool a, box, c;
        int reached;
        const char *failedField; // null when it succeeds
    } cases[] = {
        {true, true, true, 3, nullptr},
        {false, true, true, 0, "a"},
        {true, false, true, 1, "box"},
        {true, true, false, 2, "c"},
        {false, false, false, 0, "a"},
    };
    for (const auto &c : cases) {
        int reached = -1;
        const auto result = readAll(c.a, c.box, c.c, reached);
        EXPECT_EQ(reached, c.reached);
        if (c.failedField) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().field, QString::fromLatin1(c.failedField));
        } else {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, 108);
        }
    }
}
