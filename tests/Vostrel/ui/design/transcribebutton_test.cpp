// The microphone button beside a text field and the dictation it starts and finishes.
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/ui/design/transcribebutton.h"
#include "Vostrel/voice/transcribemanager.h"
#include "Vostrel/voice/transcriberecorder.h"

#include "platform/clock.h"

#include <QtTest/QTest>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

class SilentMicrophone final : public TranscribeRecorder
{
public:
    std::expected<void, VoiceRecorder::RecorderError> start() override { return {}; }
    void stop() override {}
    QByteArray audio() const override { return {}; }
};

class TranscribeButtonTest : public ::testing::Test
{
protected:
    TranscribeButtonTest()
    {
        manager.setRecorderFactory([] { return std::make_unique<SilentMicrophone>(); });
        manager.setSoundPlayer([](const QString &) {});
        manager.setTranscriber([this](const QByteArray &, TranscribeManager::TranscriberDone done) {
            answer = std::move(done);
        });
        // The button finds the manager where the application puts it: in its surroundings.
        Environment::setManager(&window, "TranscribeManager", &manager);
        new QVBoxLayout(&window);
    }

    TranscribeButton *addButton(std::optional<TranscribeTarget> target)
    {
        auto *button = new TranscribeButton(
            [this] {
                events << QStringLiteral("focus while %1").arg(int(manager.phase().kind));
            },
            std::move(target), &window);
        window.layout()->addWidget(button);
        return button;
    }

    static void click(TranscribeButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    Platform::ScopedManualClock clock;
    TranscribeManager manager;
    QWidget window;
    TranscribeManager::TranscriberDone answer;
    QStringList events;
};

TranscribeTarget feedback(const QString &id = QStringLiteral("feedback"))
{
    return {id, [](const QString &) {}};
}

const QString idleKind = QString::number(int(TranscribePhase::Kind::idle));
const QString listeningKind = QString::number(int(TranscribePhase::Kind::listening));

} // namespace

TEST_F(TranscribeButtonTest, AButtonWithoutTargetFocusesItsFieldThenStartsAHandsFreeDictation)
{
    TranscribeButton *button = addButton(std::nullopt);
    window.show();
    EXPECT_EQ(button->transcribeManager(), &manager);
    EXPECT_EQ(button->helpText(), QStringLiteral("Transcribe"));
    EXPECT_EQ(button->importance(), GlyphImportance::quiet(false));
    EXPECT_EQ(button->sizeHint().height(), 21);
    EXPECT_EQ(button->inset(), 6);
    EXPECT_EQ(button->symbol(), QStringLiteral("ryx.microphone.fill"));

    click(button);
    EXPECT_EQ(events, QStringList{QStringLiteral("focus while %1").arg(idleKind)});
    EXPECT_EQ(manager.phase(), TranscribePhase::listening(TranscribeMode::handsFree));
    EXPECT_FALSE(manager.target());
    EXPECT_EQ(button->importance(), GlyphImportance::quiet(true));
    EXPECT_EQ(button->helpText(), QStringLiteral("Stop Transcribing"));

    // Pressing again still focuses first, then finishes.
    click(button);
    EXPECT_EQ(events.size(), 2);
    EXPECT_EQ(events.last(), QStringLiteral("focus while %1").arg(listeningKind));
    EXPECT_EQ(manager.phase(), TranscribePhase::transcribing());
}

TEST_F(TranscribeButtonTest, ListeningForItsTargetAPressFinishesAndTheButtonWaitsDisabledUntilIdle)
{
    TranscribeButton *button = addButton(feedback());
    window.show();
    click(button);
    EXPECT_TRUE(events.isEmpty()) << "a button with a target leaves the keyboard alone";
    ASSERT_TRUE(manager.target());
    EXPECT_EQ(manager.target()->id, QStringLiteral("feedback"));
    EXPECT_TRUE(button->isListeningForThisButton());

    click(button);
    EXPECT_EQ(manager.phase(), TranscribePhase::transcribing());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->helpText(), QStringLiteral("Transcribe"));
    click(button); // disabled: nothing happens
    EXPECT_EQ(manager.phase(), TranscribePhase::transcribing());

    ASSERT_TRUE(answer);
    answer(QStringLiteral("done"));
    EXPECT_EQ(manager.phase(), TranscribePhase::idle());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->importance(), GlyphImportance::quiet(false));
}

TEST_F(TranscribeButtonTest, ListeningForAnotherTargetShowsInactiveAndAPressFinishesThatRecording)
{
    TranscribeButton *mine = addButton(feedback(QStringLiteral("mine")));
    TranscribeButton *other = addButton(feedback(QStringLiteral("other")));
    window.show();
    click(other);
    EXPECT_TRUE(other->isListeningForThisButton());
    EXPECT_FALSE(mine->isListeningForThisButton());
    EXPECT_EQ(mine->importance(), GlyphImportance::quiet(false));
    EXPECT_EQ(mine->helpText(), QStringLiteral("Transcribe"));

    click(mine);
    EXPECT_EQ(manager.phase(), TranscribePhase::transcribing());
    EXPECT_EQ(manager.target()->id, QStringLiteral("other")) << "no new recording for this button";
}

TEST_F(TranscribeButtonTest, APressDuringANoticeStartsANewRecording)
{
    TranscribeButton *button = addButton(feedback());
    window.show();
    manager.setTranscriber({}); // finishing then ends in a notice
    click(button);
    click(button);
    ASSERT_EQ(manager.phase().kind, TranscribePhase::Kind::notice);
    EXPECT_TRUE(button->isEnabled());
    click(button);
    EXPECT_EQ(manager.phase(), TranscribePhase::listening(TranscribeMode::handsFree));
    EXPECT_TRUE(button->isListeningForThisButton());
}

TEST_F(TranscribeButtonTest, InsideADisabledContainerItStaysDisabledAfterTranscribing)
{
    TranscribeButton *button = addButton(feedback());
    window.show();
    click(button);
    click(button);
    window.setEnabled(false);
    answer(QStringLiteral("text"));
    EXPECT_FALSE(button->isEnabled()) << "it follows its surroundings";
    window.setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
}
