// The dictation manager's phases, microphone, transcription, notices and delivery.
#include "Vostrel/voice/transcribemanager.h"
#include "Vostrel/voice/transcriberecorder.h"

#include "platform/clock.h"

#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <limits>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

struct MicrophoneLog
{
    int made = 0;
    int started = 0;
    int stopped = 0;
    std::optional<VoiceRecorder::RecorderError> startError;
    TranscribeRecorder *current = nullptr;
};

class FakeMicrophone final : public TranscribeRecorder
{
public:
    explicit FakeMicrophone(MicrophoneLog &log) : m_log(log) { m_log.current = this; }
    ~FakeMicrophone() override
    {
        if (m_log.current == this)
            m_log.current = nullptr;
    }
    std::expected<void, VoiceRecorder::RecorderError> start() override
    {
        ++m_log.started;
        if (m_log.startError)
            return std::unexpected(*m_log.startError);
        return {};
    }
    void stop() override { ++m_log.stopped; }
    QByteArray audio() const override { return QByteArray("pcm-") + QByteArray::number(m_log.made); }

private:
    MicrophoneLog &m_log;
};

struct PendingTranscription
{
    QByteArray audio;
    TranscribeManager::TranscriberDone done;
};

class TranscribeManagerTest : public ::testing::Test
{
protected:
    TranscribeManagerTest()
    {
        manager.setRecorderFactory([this] {
            ++microphone.made;
            return std::make_unique<FakeMicrophone>(microphone);
        });
        manager.setTranscriber([this](const QByteArray &audio, TranscribeManager::TranscriberDone done) {
            pending.push_back({audio, std::move(done)});
        });
        manager.setSoundPlayer([this](const QString &name) { sounds << name; });
        manager.stopOtherVoiceFeatures = [this] { ++otherFeaturesStopped; };
    }

    TranscribeTarget target(const QString &id)
    {
        return {id, [this, id](const QString &text) { inserted << id + QLatin1Char(':') + text; }};
    }

    Platform::ScopedManualClock clock;
    TranscribeManager manager;
    MicrophoneLog microphone;
    std::vector<PendingTranscription> pending;
    QStringList sounds;
    QStringList inserted;
    int otherFeaturesStopped = 0;
};

} // namespace

TEST_F(TranscribeManagerTest, AHandsFreeDictationRecordsTranscribesAndHandsTheTextToItsTarget)
{
    QSignalSpy phases(&manager, &TranscribeManager::phaseChanged);
    manager.startListening(TranscribeMode::handsFree, target(QStringLiteral("feedback")));
    EXPECT_EQ(manager.phase(), TranscribePhase::listening(TranscribeMode::handsFree));
    ASSERT_TRUE(manager.target());
    EXPECT_EQ(manager.target()->id, QStringLiteral("feedback"));
    EXPECT_EQ(otherFeaturesStopped, 1);
    EXPECT_EQ(microphone.started, 1);
    EXPECT_EQ(sounds, QStringList{QStringLiteral("voice_sound_start")});

    bool completed = false;
    manager.finishListening([&] { completed = true; });
    EXPECT_EQ(manager.phase(), TranscribePhase::transcribing());
    EXPECT_EQ(microphone.stopped, 1);
    EXPECT_EQ(microphone.current, nullptr) << "the recorder is released once stopped";
    EXPECT_EQ(sounds.last(), QStringLiteral("voice_sound_end"));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].audio, QByteArray("pcm-1"));
    EXPECT_FALSE(completed) << "the completion waits for the text";

    pending[0].done(QStringLiteral("  hello \n world "));
    EXPECT_EQ(manager.phase(), TranscribePhase::idle());
    EXPECT_EQ(inserted, QStringList{QStringLiteral("feedback:hello world")});
    EXPECT_EQ(manager.lastTranscript(), QStringLiteral("hello world"));
    EXPECT_TRUE(completed);
    EXPECT_EQ(phases.count(), 3); // listening, transcribing, idle
}

TEST_F(TranscribeManagerTest, IsListeningComparesTheTargetIdsWhereNoTargetMatchesNoId)
{
    EXPECT_FALSE(manager.isListening(std::nullopt)) << "idle listens for nobody";
    manager.startListening(TranscribeMode::holding, std::nullopt);
    EXPECT_TRUE(manager.isListening(std::nullopt));
    EXPECT_FALSE(manager.isListening(QStringLiteral("a")));
    manager.discard();
    manager.startListening(TranscribeMode::handsFree, target(QStringLiteral("a")));
    EXPECT_TRUE(manager.isListening(QStringLiteral("a")));
    EXPECT_FALSE(manager.isListening(QStringLiteral("b")));
    EXPECT_FALSE(manager.isListening(std::nullopt));
    EXPECT_TRUE(manager.isTranscribing(QStringLiteral("a")));
    manager.finishListening();
    EXPECT_FALSE(manager.isListening(QStringLiteral("a"))) << "transcribing is not listening";
    EXPECT_TRUE(manager.isTranscribing(QStringLiteral("a")));
}

TEST_F(TranscribeManagerTest, FinishingOutsideListeningDoesNothing)
{
    bool completed = false;
    manager.finishListening([&] { completed = true; });
    EXPECT_EQ(manager.phase(), TranscribePhase::idle());
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_TRUE(pending.empty());
    EXPECT_FALSE(completed);

    manager.startListening(TranscribeMode::handsFree, std::nullopt);
    manager.finishListening();
    manager.finishListening([&] { completed = true; });
    EXPECT_EQ(pending.size(), 1u) << "a second finish while transcribing starts nothing";
    EXPECT_EQ(sounds.count(QStringLiteral("voice_sound_end")), 1);
}

TEST_F(TranscribeManagerTest, FailuresEndInTheirNoticeWhichClearsAfterTwoAndAHalfSeconds)
{
    using Kind = VoiceRecorder::RecorderError::Kind;
    struct Case
    {
        const char *name;
        std::optional<Kind> microphoneError;
        std::optional<std::expected<QString, TranscribeError>> answer;
        bool hasTranscriber;
        QString notice;
    };
    const std::vector<Case> cases{
        {"denied microphone", Kind::microphoneDenied, std::nullopt, true,
         QStringLiteral("Allow the mic for Vostrel in System Settings.")},
        {"no microphone", Kind::noMicrophone, std::nullopt, true, QStringLiteral("No mic found.")},
        {"microphone would not start", Kind::startFailed, std::nullopt, true, QStringLiteral("Couldn’t transcribe.")},
        {"service message", std::nullopt, std::unexpected(TranscribeError::service(QStringLiteral("Quota used up."))),
         true, QStringLiteral("Quota used up.")},
        {"service without message", std::nullopt, std::unexpected(TranscribeError::service(QString())), true,
         QStringLiteral("Couldn’t transcribe.")},
        {"no transcriber", std::nullopt, std::nullopt, false, QStringLiteral("Couldn’t transcribe.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TranscribeManager local;
        MicrophoneLog log;
        if (c.microphoneError)
            log.startError = VoiceRecorder::RecorderError::of(*c.microphoneError);
        local.setRecorderFactory([&log] { return std::make_unique<FakeMicrophone>(log); });
        local.setSoundPlayer([](const QString &) {});
        std::vector<PendingTranscription> answers;
        if (c.hasTranscriber)
            local.setTranscriber([&answers](const QByteArray &audio, TranscribeManager::TranscriberDone done) {
                answers.push_back({audio, std::move(done)});
            });
        QStringList delivered;
        local.startListening(TranscribeMode::handsFree,
                             TranscribeTarget{QStringLiteral("t"), [&](const QString &text) { delivered << text; }});
        if (!c.microphoneError) {
            local.finishListening();
            if (c.answer) {
                ASSERT_EQ(answers.size(), 1u);
                answers[0].done(*c.answer);
            }
        }
        EXPECT_EQ(local.phase(), TranscribePhase::notice(c.notice));
        EXPECT_EQ(log.current, nullptr) << "the microphone is closed";
        EXPECT_TRUE(delivered.isEmpty());
        clock->advance(2400ms);
        EXPECT_EQ(local.phase(), TranscribePhase::notice(c.notice));
        clock->advance(200ms);
        EXPECT_EQ(local.phase(), TranscribePhase::idle());
    }
}

TEST_F(TranscribeManagerTest, ANewDictationFromANoticeIsNotClearedByTheNoticeTimer)
{
    manager.setTranscriber({});
    manager.startListening(TranscribeMode::handsFree, std::nullopt);
    manager.finishListening();
    ASSERT_EQ(manager.phase().kind, TranscribePhase::Kind::notice);
    clock->advance(1s);
    manager.startListening(TranscribeMode::handsFree, std::nullopt);
    clock->advance(3s);
    EXPECT_EQ(manager.phase(), TranscribePhase::listening(TranscribeMode::handsFree));
}

TEST_F(TranscribeManagerTest, AnAnswerForADiscardedOrReplacedDictationIsDropped)
{
    manager.startListening(TranscribeMode::handsFree, target(QStringLiteral("a")));
    manager.finishListening();
    ASSERT_EQ(pending.size(), 1u);
    manager.cancel();
    EXPECT_EQ(manager.phase(), TranscribePhase::idle());
    EXPECT_EQ(sounds.count(QStringLiteral("voice_sound_end")), 2) << "cancel plays the end sound";

    manager.startListening(TranscribeMode::handsFree, target(QStringLiteral("b")));
    pending[0].done(QStringLiteral("old words"));
    EXPECT_EQ(manager.phase(), TranscribePhase::listening(TranscribeMode::handsFree));
    EXPECT_TRUE(inserted.isEmpty());

    manager.finishListening();
    ASSERT_EQ(pending.size(), 2u);
    manager.discard();
    pending[1].done(QStringLiteral("late words"));
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_EQ(manager.phase(), TranscribePhase::idle());
}

TEST_F(TranscribeManagerTest, TheTimeLimitAndAMicrophoneFailureFinishTheRecording)
{
    manager.startListening(TranscribeMode::handsFree, std::nullopt);
    clock->advance(539s);
    EXPECT_TRUE(manager.phase().isListening());
    clock->advance(1s);
    EXPECT_EQ(manager.phase(), TranscribePhase::transcribing());
    EXPECT_EQ(pending.size(), 1u);
    manager.discard();

    manager.startListening(TranscribeMode::handsFree, std::nullopt);
    ASSERT_NE(microphone.current, nullptr);
    microphone.current->onFailure();
    EXPECT_TRUE(manager.phase().isListening()) << "never inside the recorder's own call-back";
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.phase(), TranscribePhase::transcribing());
    EXPECT_EQ(pending.size(), 2u);

    // An older dictation's limit does not cut a newer one short.
    manager.discard();
    clock->advance(300s);
    manager.startListening(TranscribeMode::handsFree, std::nullopt);
    clock->advance(300s);
    EXPECT_TRUE(manager.phase().isListening());
}

TEST_F(TranscribeManagerTest, TheLevelIsSmoothedWhileListeningAndDropsToZeroWhenStopped)
{
    manager.startListening(TranscribeMode::handsFree, std::nullopt);
    ASSERT_NE(microphone.current, nullptr);
    microphone.current->onLevel(1.0);
    EXPECT_DOUBLE_EQ(manager.audioLevel(), 0.45);
    microphone.current->onLevel(1.0);
    EXPECT_DOUBLE_EQ(manager.audioLevel(), 0.45 + 0.55 * 0.45);
    microphone.current->onLevel(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(manager.audioLevel(), 0.45 + 0.55 * 0.45);
    manager.finishListening();
    EXPECT_DOUBLE_EQ(manager.audioLevel(), 0.0);
}

TEST_F(TranscribeManagerTest, WithoutATargetTheTextGoesIntoTheFocusedFieldOrTheClipboard)
{
    QLineEdit field;
    field.setText(QStringLiteral("Note: "));
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &field; }, 5000));

    manager.startListening(TranscribeMode::handsFree, std::nullopt);
    manager.finishListening();
    pending.back().done(QStringLiteral("buy milk"));
    EXPECT_EQ(field.text(), QStringLiteral("Note: buy milk"));
    EXPECT_EQ(manager.phase(), TranscribePhase::idle());

    field.clearFocus();
    field.hide();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    manager.startListening(TranscribeMode::handsFree, std::nullopt);
    manager.finishListening();
    pending.back().done(QStringLiteral("call Ana"));
    EXPECT_EQ(field.text(), QStringLiteral("Note: buy milk"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("call Ana"));
    EXPECT_EQ(manager.phase(), TranscribePhase::notice(QStringLiteral("Copied. Press Ctrl+V to paste.")));
    EXPECT_EQ(manager.lastTranscript(), QStringLiteral("call Ana"));
}
