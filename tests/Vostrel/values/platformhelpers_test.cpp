#include "Vostrel/values/platformhelpers.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(PlatformHelpers, VersionAndPreviewFlag)
{
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(PlatformHelpers::appVersion(), QStringLiteral("1.0"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4.1"));
    EXPECT_EQ(PlatformHelpers::appVersion(), QStringLiteral("2.4.1"));
    QCoreApplication::setApplicationVersion(saved);

    qputenv("VOSTREL_RUNNING_FOR_PREVIEWS", "0");
    qputenv("VOSTREL_RUNNING_FOR_PLAYGROUNDS", "1");
    EXPECT_TRUE(PlatformHelpers::isRunningInPreviews());
    qunsetenv("VOSTREL_RUNNING_FOR_PLAYGROUNDS");
    EXPECT_FALSE(PlatformHelpers::isRunningInPreviews());
    qunsetenv("VOSTREL_RUNNING_FOR_PREVIEWS");
    EXPECT_FALSE(PlatformHelpers::hardwareModelIdentifier().isEmpty());
}

TEST(PlatformHelpers, ScriptsAreNeverOpenable)
{
    QTemporaryDir dir;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    };
    EXPECT_TRUE(PlatformHelpers::isOpenableContent(QUrl::fromLocalFile(dir.path())));
    EXPECT_TRUE(PlatformHelpers::isOpenableContent(write(QStringLiteral("report.pdf"), "%PDF-1.4\n")));
    EXPECT_TRUE(PlatformHelpers::isOpenableContent(write(QStringLiteral("notes.txt"), "hello")));
    EXPECT_FALSE(PlatformHelpers::isOpenableContent(write(QStringLiteral("run.sh"), "#!/bin/sh\nrm -rf ~\n")));
    EXPECT_FALSE(PlatformHelpers::isOpenableContent(write(QStringLiteral("tool.py"), "import os\n")));
    EXPECT_FALSE(PlatformHelpers::isOpenableContent(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.pdf")))));
    EXPECT_FALSE(PlatformHelpers::isOpenableContent(QUrl(QStringLiteral("https://example.com/a.pdf"))));
}

TEST(PlatformHelpers, PrefixWithinCharacterBudget)
{
    EXPECT_TRUE(PlatformHelpers::prefixWithinCharacterBudget(100, 2000, {QString(2001, QLatin1Char('a')), QStringLiteral("b")})
                    .isEmpty());
    EXPECT_EQ(PlatformHelpers::prefixWithinCharacterBudget(2, 10, {QStringLiteral("abc"), QString(), QStringLiteral("de"), QStringLiteral("f")}),
              QStringList({QStringLiteral("abc")})); // the empty text still counts towards n
    // A family emoji is one character, though many UTF-16 units.
    const QString family = QStringLiteral("👨‍👩‍👧");
    EXPECT_EQ(PlatformHelpers::prefixWithinCharacterBudget(5, 2, {family, family, family}).size(), 2);
}
