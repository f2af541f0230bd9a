#include "platform/applicationpaths.h"

#include "support/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

using Platform::ApplicationPaths;

class ApplicationPathsTest : public TempDirTest
{
protected:
    void TearDown() override
    {
        ApplicationPaths::setDataFolderOverride(m_override);
        if (m_hadXdg)
            qputenv("XDG_DATA_HOME", m_xdg);
        else
            qunsetenv("XDG_DATA_HOME");
    }

private:
    QString m_override = ApplicationPaths::overriddenDataFolder();
    bool m_hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    QByteArray m_xdg = qgetenv("XDG_DATA_HOME");
};

TEST_F(ApplicationPathsTest, FoldersLiveUnderTheDataFolderAndAreMadeOnDemand)
{
    const QString root = path(QStringLiteral("data/vostrel"));
    ApplicationPaths::setDataFolderOverride(root);
    EXPECT_FALSE(QFileInfo::exists(root));

    EXPECT_EQ(ApplicationPaths::dataFolder(), root);
    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_EQ(ApplicationPaths::groupFolder(), root + QStringLiteral("/group"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/group")).isDir());
    EXPECT_EQ(ApplicationPaths::localDatabasePath(), root + QStringLiteral("/vostrel.sqlite"));
}

TEST_F(ApplicationPathsTest, DefaultIsTheSharedDataLocationNotThePerProgramOne)
{
    // The three programs have different names; the folder must not depend on them.
    ApplicationPaths::setDataFolderOverride({});
    qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vostrel");
    EXPECT_TRUE(expected.startsWith(path(QStringLiteral("xdg"))));
    EXPECT_EQ(ApplicationPaths::dataFolder(), expected);
    EXPECT_EQ(ApplicationPaths::groupFolder(), expected + QStringLiteral("/group"));
}
