#pragma once

#include <QtCore/QProcessEnvironment>

// The environment for running this test program again as a child: without the shard
// variables ctest gave this run, or the child could find its test in another shard and run
// nothing.
inline QProcessEnvironment childTestEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    environment.remove(QStringLiteral("GTEST_SHARD_STATUS_FILE"));
    return environment;
}
