#include "localruntime/clienvironment.h"

#include "support/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using LocalRuntime::CLIEnvironment;

namespace {

class ScopedVariable
{
public:
    ScopedVariable(const char *name, std::optional<QByteArray> value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace

TEST(CLIEnvironment, SearchFoldersPutTheUsersFirstAndDropDuplicatesEmptyAndRelativePieces)
{
    const QString home = QDir::homePath();
    struct Case
    {
        std::optional<QByteArray> path;
        QStringList expected;
    };
    const Case cases[] = {
        {QByteArray("/usr/bin:/opt/homebrew/bin::/custom/bin"),
         {home + "/.local/bin", home + "/.bun/bin", "/opt/homebrew/bin", "/usr/local/bin", "/usr/bin", "/custom/bin",
          "/bin", "/usr/sbin", "/sbin"}},
        {std::nullopt,
         {home + "/.local/bin", home + "/.bun/bin", "/opt/homebrew/bin", "/usr/local/bin", "/usr/bin", "/bin",
          "/usr/sbin", "/sbin"}},
        // A relative piece would search the working folder, where an agent may plant a program.
        {QByteArray(".:bin:/x/bin"),
         {home + "/.local/bin", home + "/.bun/bin", "/opt/homebrew/bin", "/usr/local/bin", "/x/bin", "/usr/bin", "/bin",
          "/usr/sbin", "/sbin"}},
    };
    for (const Case &c : cases) {
        ScopedVariable path("PATH", c.path);
        EXPECT_EQ(CLIEnvironment().searchDirectories(), c.expected) << (c.path ? c.path->constData() : "(none)");
    }
}

TEST(CLIEnvironment, EnvironmentKeepsEverythingButPath)
{
    ScopedVariable marker("VOSTREL_TEST_MARKER", QByteArray("kept value"));
    ScopedVariable path("PATH", QByteArray("/only/here"));
    const LocalRuntime::Environment environment = CLIEnvironment().environment();
    EXPECT_EQ(environment.value("VOSTREL_TEST_MARKER"), "kept value");
    EXPECT_EQ(environment.value("HOME"), qEnvironmentVariable("HOME"));
    EXPECT_EQ(environment.value("PATH"), CLIEnvironment().searchDirectories().join(u':'));
    EXPECT_TRUE(environment.value("PATH").contains("/only/here"));
}

class PrivateDirectory : public TempDirTest
{
};

TEST_F(PrivateDirectory, CreatesOwnerOnlyParentsAndAcceptsAnExistingFolder)
{
    const QString deep = path("a/b/c");
    ASSERT_TRUE(LocalRuntime::createPrivateDirectory(deep).has_value());
    for (const QString &folder : {path("a"), path("a/b"), deep}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }

    QDir().mkpath(path("open"));
    QFile::setPermissions(path("open"), QFileDevice::Permissions(0x7755));
    ASSERT_TRUE(LocalRuntime::createPrivateDirectory(path("open")).has_value());
    struct stat info {};
    ::stat(QFile::encodeName(path("open")).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(PrivateDirectory, FailsBelowARegularFile)
{
    QFile file(path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto result = LocalRuntime::createPrivateDirectory(path("file/below"));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, LocalRuntime::Failure::Kind::system);
    EXPECT_TRUE(result.error().text.contains("file")) << result.error().text.toStdString();
}
