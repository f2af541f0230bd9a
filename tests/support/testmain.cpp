#include "platform/applicationpaths.h"
#include "platform/settings.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <ctime>
#include <utility>

#include <gtest/gtest.h>

namespace {

// A test program runs many cases in one process: each case starts with settings and data
// folders of its own, as it would in a process of its own, so no case sees another's tabs,
// ids or rows.
class FreshFoldersPerCase : public ::testing::EmptyTestEventListener
{
public:
    explicit FreshFoldersPerCase(QString home) : m_home(std::move(home)) {}

    void OnTestStart(const ::testing::TestInfo &) override
    {
        const QString caseFolder = m_home + QStringLiteral("/case-%1").arg(++m_count);
        Platform::ApplicationPaths::setDataFolderOverride(caseFolder + QStringLiteral("/data"));
        Platform::Settings::setStandardFilePath(caseFolder + QStringLiteral("/config/settings.json"));
    }

private:
    QString m_home;
    int m_count = 0;
};

} // namespace

// Every suite runs inside a QApplication so that event loops, timers and offscreen
// widgets behave as in the program. The locale is pinned so texts do not follow the host,
// and settings and data files go to a private folder, never the user's own.
int main(int argc, char **argv)
{
    // Dates and texts are checked in a fixed non-UTC zone, whatever the host's.
    qputenv("TZ", "Europe/Prague");
    ::tzset();
    qputenv("LANG", "en_GB.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vostrel-tests"));

    QTemporaryDir home;
    if (!home.isValid())
        return 3;
    Platform::ApplicationPaths::setDataFolderOverride(home.filePath(QStringLiteral("data")));
    Platform::Settings::setStandardFilePath(home.filePath(QStringLiteral("config/settings.json")));

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshFoldersPerCase(home.path()));
    return RUN_ALL_TESTS();
}
