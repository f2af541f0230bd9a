#pragma once

#include <QtTest/QTest>

#include <gtest/gtest.h>

// Qt's QTRY_* macros report to QTest, not to GoogleTest: under gtest a timed-out check
// returns from the test without failing it. These wait the same way and fail the gtest case.
#define EXPECT_SOON(condition) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition

#define EXPECT_SOON_EQ(actual, expected)                                                                             \
    do {                                                                                                             \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000);                                          \
        EXPECT_EQ(actual, expected);                                                                                 \
    } while (false)
