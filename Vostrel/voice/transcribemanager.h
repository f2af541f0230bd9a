#pragma once

#include "Vostrel/voice/transcribeerror.h"
#include "Vostrel/voice/transcribephase.h"
#include "Vostrel/voice/transcribetarget.h"

#include "platform/clock.h"

#include <QtCore/QObject>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace Vostrel {

class TranscribeRecorder;

// Owns a dictation: its phase, the microphone, the time limit, the sounds and the short notices.
// Start and stop controls call startListening and finishListening; the finished recording goes
// to the transcriber and its text to the target (or to the focused text field). One instance
// lives on the GUI thread for the life of the program.
class TranscribeManager : public QObject
{
    Q_OBJECT
public:
    // A dictation records for nine minutes at most.
    static constexpr std::chrono::seconds timeLimit{540};
    static constexpr std::chrono::milliseconds noticeDuration{2500};

    using RecorderFactory = std::function<std::unique_ptr<TranscribeRecorder>()>;
    using TranscriberDone = std::function<void(std::expected<QString, TranscribeError>)>;
    // Turns a finished recording into text; answers once, now or later, on the GUI thread.
    using Transcriber = std::function<void(const QByteArray &audio, TranscriberDone done)>;
    using SoundPlayer = std::function<void(const QString &resourceName)>;

    explicit TranscribeManager(QObject *parent = nullptr);
    ~TranscribeManager() override;

    TranscribePhase phase() const { return m_phase; }
    const std::optional<TranscribeTarget> &target() const { return m_target; }
    double audioLevel() const { return m_audioLevel; }
    std::optional<QString> lastTranscript() const { return m_lastTranscript; }

    // Listening, and this dictation's target id and `targetId` are both absent or equal.
    bool isListening(const std::optional<QString> &targetId) const;
    // Active (listening or transcribing) for the target with `id`.
    bool isTranscribing(const QString &id) const;

    // Starts a dictation for `target` (none: the focused text field).
    void startListening(TranscribeMode mode, std::optional<TranscribeTarget> target);
    // Only while listening: closes the microphone and transcribes; `completion` runs after the
    // text was handed out.
    void finishListening(std::function<void()> completion = {});
    // Plays the end sound and throws the dictation away, whatever the phase.
    void cancel();
    // Silently stops everything and returns to idle.
    void discard();

    // Set by the application: stops the other voice features silently.
    std::function<void()> stopOtherVoiceFeatures = [] {};

    // The microphone of each dictation; Qt Multimedia's default input unless replaced.
    void setRecorderFactory(RecorderFactory factory) { m_recorderFactory = std::move(factory); }
    // Without a transcriber, a finished recording ends in the "Couldn’t transcribe." notice.
    void setTranscriber(Transcriber transcriber) { m_transcriber = std::move(transcriber); }
    // Plays a bundled sound when sound effects are on; tests record the names instead.
    void setSoundPlayer(SoundPlayer player) { m_playSound = std::move(player); }

Q_SIGNALS:
    void phaseChanged();
    void targetChanged();
    void audioLevelChanged();

private:
    void setPhase(const TranscribePhase &phase);
    void setTarget(std::optional<TranscribeTarget> target);
    void setAudioLevel(double level);
    void stopRecording();
    void fail(const TranscribeError &error);
    void showNotice(const QString &text);
    void updateAudioLevel(double reading);
    void completeTranscription(int session, std::expected<QString, TranscribeError> result,
                               const std::function<void()> &completion);
    void deliver(const QString &text);
    void paste(const QString &text);

    TranscribePhase m_phase;
    std::optional<TranscribeTarget> m_target;
    double m_audioLevel = 0;
    std::optional<QString> m_lastTranscript;
    std::unique_ptr<TranscribeRecorder> m_recorder;
    int m_session = 0;
    // Bumped by discard, so an answer of an abandoned transcription is ignored.
    int m_transcription = 0;
    Platform::TimerHandle m_noticeTimer;
    Platform::TimerHandle m_timeLimit;
    RecorderFactory m_recorderFactory;
    Transcriber m_transcriber;
    SoundPlayer m_playSound;
};

} // namespace Vostrel
