#include "localruntime/opencode/opencodeconfiguration.h"
#include "localruntime/opencode/opencodeprogram.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace LocalRuntime;

namespace {

TEST(OpenCodeProgram, AnInstalledCopyCountsOnlyWhenItsMarkerMatches)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Runtime/") + OpenCodeProgram::installFolderName());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = QDir(folder).filePath(QStringLiteral("opencode"));
    const QByteArray bytes("#!/bin/sh\necho http://127.0.0.1:1\n");
    const QString digest = OpenCodeConfiguration::hexDigest(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    auto write = [](const QString &path, const QByteArray &data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    };

    EXPECT_EQ(OpenCodeProgram::installedExecutable(root.path()), std::nullopt); // nothing there
    write(program, bytes);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(OpenCodeProgram::installedExecutable(root.path()), std::nullopt); // no marker
    write(QDir(folder).filePath(QStringLiteral("sha256")), digest.toLatin1());
    EXPECT_EQ(OpenCodeProgram::installedExecutable(root.path()), program);
    write(program, bytes + "# changed\n"); // a program changed after its install is not run
    EXPECT_EQ(OpenCodeProgram::installedExecutable(root.path()), std::nullopt);
    write(program, bytes);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(OpenCodeProgram::installedExecutable(root.path()), std::nullopt); // not executable

    EXPECT_EQ(OpenCodeProgram::serveArguments(),
              (QStringList{QStringLiteral("serve"), QStringLiteral("--hostname"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("0")}));
}

} // namespace
