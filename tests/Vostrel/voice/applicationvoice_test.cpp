// The application keeps one dictation manager for its whole life, idle and listening for nobody.
#include "Vostrel/app/application.h"
#include "Vostrel/voice/transcribemanager.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(ApplicationVoice, TheStartedApplicationOwnsAnIdleTranscribeManager)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QPointer<TranscribeManager> kept;
    {
        Application application;
        EXPECT_EQ(application.transcribeManager(), nullptr) << "made when the managers are wired";
        auto started = application.start(folder.filePath(QStringLiteral("store.sqlite")));
        ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
        kept = application.transcribeManager();
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->phase(), TranscribePhase::idle());
        EXPECT_FALSE(kept->isListening(std::nullopt));
        EXPECT_FALSE(kept->target());
    }
    EXPECT_FALSE(kept) << "it ends with the application";
}
