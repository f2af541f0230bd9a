#include "Vostrel/ui/sidebar/sidebartext.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vostrel;

TEST(SidebarTextTest, InitialsKeepTheFirstGraphemeWhole)
{
    for (const auto &[name, expected] :
         {std::pair{u"anna", u"A"}, {u"  bob", u"B"}, {u"", u"?"}, {u"   ", u"?"},
          {u"\U0001F468\u200D\U0001F469\u200D\U0001F467 Family", u"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
          {u"\U0001F1E8\U0001F1FF Czech", u"\U0001F1E8\U0001F1FF"}, {u"e\u0301mile", u"E\u0301"}})
        EXPECT_EQ(SidebarText::initials(QString::fromUtf16(name)), QString::fromUtf16(expected));
}

TEST(SidebarTextTest, PercentagesAreExactOnIntegers)
{
    struct Case
    {
        std::int64_t part, whole;
        int expected;
    } cases[] = {{29, 100, 29}, {57, 100, 57}, {1, 3, 33}, {2, 3, 66}, {100, 100, 100}, {150, 100, 100},
                 {-5, 100, 0},  {5, 0, 0},     {5, -1, 0}, {7, 7, 100}};
    for (const Case &c : cases)
        EXPECT_EQ(SidebarText::percent(c.part, c.whole), c.expected) << c.part << " of " << c.whole;
}

TEST(SidebarTextTest, ProgressFractionsTruncateWithoutBinaryLoss)
{
    for (const auto &[fraction, expected] : {std::pair{0.29, 29}, {0.57, 57}, {0.999, 99}, {0.42, 42}, {0.0, 0},
                                             {1.0, 100}, {1.5, 100}, {-0.2, 0}, {std::nan(""), 0}})
        EXPECT_EQ(SidebarText::progressPercent(fraction), expected) << fraction;
}

TEST(SidebarTextTest, IdsCompareAsUuids)
{
    EXPECT_TRUE(SidebarText::sameId(QStringLiteral("8D0C6A0E-3B9C-4A55-9A0E-2F4B6F1D9C11"),
                                    QStringLiteral("8d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11")));
    EXPECT_TRUE(SidebarText::sameId(QStringLiteral("{8d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11}"),
                                    QStringLiteral("8d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11")));
    EXPECT_FALSE(SidebarText::sameId(QStringLiteral("8d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11"),
                                     QStringLiteral("9d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11")));
    EXPECT_FALSE(SidebarText::sameId(QStringLiteral("abc"), QStringLiteral("ABC")));
    EXPECT_TRUE(SidebarText::sameId(QStringLiteral("abc"), QStringLiteral("abc")));
}
