#include "Vostrel/voice/transcribemanager.h"

#include "Vostrel/services/soundmanager.h"
#include "Vostrel/voice/microphonerecorder.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <cmath>

namespace Vostrel {

namespace {

const QString startSound = QStringLiteral("voice_sound_start");
const QString endSound = QStringLiteral("voice_sound_end");

void playBundledSound(const QString &name)
{
    if (!SoundManager::areSoundEffectsEnabled())
        return;
    if (const auto file = SoundManager::resourceUrl(name))
        SoundManager::shared().play(*file, name, SoundManager::effectsVolume);
}

} // namespace

TranscribeManager::TranscribeManager(QObject *parent)
    : QObject(parent),
      m_recorderFactory([] { return std::make_unique<MicrophoneRecorder>(); }),
      m_playSound(playBundledSound)
{
}

TranscribeManager::~TranscribeManager()
{
    m_noticeTimer.cancel();
    m_timeLimit.cancel();
    if (m_recorder)
        m_recorder->stop();
}

bool TranscribeManager::isListening(const std::optional<QString> &targetId) const
{
    if (!m_phase.isListening())
        return false;
    const std::optional<QString> current = m_target ? std::optional<QString>(m_target->id) : std::nullopt;
    return current == targetId;
}

bool TranscribeManager::isTranscribing(const QString &id) const
{
    return m_phase.isActive() && m_target && m_target->id == id;
}

void TranscribeManager::setPhase(const TranscribePhase &phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void TranscribeManager::setTarget(std::optional<TranscribeTarget> target)
{
    const bool changed = target.has_value() != m_target.has_value() || (target && target->id != m_target->id);
    m_target = std::move(target);
    if (changed)
        Q_EMIT targetChanged();
}

void TranscribeManager::setAudioLevel(double level)
{
    if (level == m_audioLevel)
        return;
    m_audioLevel = level;
    Q_EMIT audioLevelChanged();
}

void TranscribeManager::startListening(TranscribeMode mode, std::optional<TranscribeTarget> target)
{
    // A recording still running belongs to nobody once a new one starts.
    stopRecording();
    ++m_transcription;
    setTarget(std::move(target));
    if (stopOtherVoiceFeatures)
        stopOtherVoiceFeatures();
    m_noticeTimer.cancel();
    const int session = ++m_session;

    std::unique_ptr<TranscribeRecorder> recorder = m_recorderFactory ? m_recorderFactory() : nullptr;
    TranscribeRecorder *current = recorder.get();
    QPointer<TranscribeManager> self(this);
    if (recorder) {
        recorder->onLevel = [self](double reading) {
            if (self)
                self->updateAudioLevel(reading);
        };
        // The recorder must not be destroyed inside its own call-back.
        recorder->onFailure = [self, current] {
            QTimer::singleShot(0, self, [self, current] {
                if (self && self->m_recorder.get() == current)
                    self->finishListening();
            });
        };
    }
    m_recorder = std::move(recorder);
    setPhase(TranscribePhase::listening(mode));
    m_playSound(startSound);

    m_timeLimit = Platform::Clock::current().schedule(timeLimit, this, [this, session] {
        if (m_session == session)
            finishListening();
    });

    if (!current) {
        fail(TranscribeError::recorder(VoiceRecorder::RecorderError::of(VoiceRecorder::RecorderError::Kind::noMicrophone)));
        return;
    }
    const auto started = current->start();
    if (!started && m_recorder.get() == current) {
        discard();
        showNotice(TranscribeError::recorder(started.error()).text());
    }
}

void TranscribeManager::stopRecording()
{
    m_timeLimit.cancel();
    if (m_recorder) {
        m_recorder->stop();
        m_recorder.reset();
    }
    setAudioLevel(0);
}

void TranscribeManager::finishListening(std::function<void()> completion)
{
    if (!m_phase.isListening())
        return;
    const QByteArray audio = m_recorder ? m_recorder->audio() : QByteArray();
    stopRecording();
    m_playSound(endSound);
    setPhase(TranscribePhase::transcribing());
    const int session = m_session;
    const int transcription = ++m_transcription;
    if (!m_transcriber) {
        fail(TranscribeError::other());
        return;
    }
    QPointer<TranscribeManager> self(this);
    m_transcriber(audio, [self, session, transcription, completion](std::expected<QString, TranscribeError> result) {
        // An answer for a dictation that was discarded or replaced meanwhile is dropped.
        if (!self || self->m_transcription != transcription || self->m_session != session
            || self->m_phase.kind != TranscribePhase::Kind::transcribing)
            return;
        self->completeTranscription(session, std::move(result), completion);
    });
}

void TranscribeManager::completeTranscription(int, std::expected<QString, TranscribeError> result,
                                              const std::function<void()> &completion)
{
    if (!result) {
        fail(result.error());
        return;
    }
    setPhase(TranscribePhase::idle());
    const QString text = result->simplified();
    if (!text.isEmpty())
        deliver(text);
    if (completion)
        completion();
}

void TranscribeManager::cancel()
{
    m_playSound(endSound);
    discard();
}

void TranscribeManager::discard()
{
    stopRecording();
    ++m_transcription;
    setPhase(TranscribePhase::idle());
}

void TranscribeManager::fail(const TranscribeError &error)
{
    discard();
    showNotice(error.text());
}

void TranscribeManager::showNotice(const QString &text)
{
    setPhase(TranscribePhase::notice(text));
    m_noticeTimer.cancel();
    m_noticeTimer = Platform::Clock::current().schedule(noticeDuration, this, [this, text] {
        if (m_phase == TranscribePhase::notice(text))
            setPhase(TranscribePhase::idle());
    });
}

void TranscribeManager::updateAudioLevel(double reading)
{
    if (!m_phase.isListening() || !std::isfinite(reading))
        return;
    setAudioLevel(0.45 * qBound(0.0, reading, 1.0) + 0.55 * m_audioLevel);
}

void TranscribeManager::deliver(const QString &text)
{
    if (!m_target) {
        paste(text);
        return;
    }
    m_lastTranscript = text;
    if (m_target->insert)
        m_target->insert(text);
}

void TranscribeManager::paste(const QString &text)
{
    m_lastTranscript = text;
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused->isEnabled()) {
        if (auto *line = qobject_cast<QLineEdit *>(focused); line && !line->isReadOnly()) {
            line->insert(text);
            return;
        }
        if (auto *edit = qobject_cast<QTextEdit *>(focused); edit && !edit->isReadOnly()) {
            edit->insertPlainText(text);
            return;
        }
        if (auto *plain = qobject_cast<QPlainTextEdit *>(focused); plain && !plain->isReadOnly()) {
            plain->insertPlainText(text);
            return;
        }
    }
    // No text field of ours has the keyboard: the text waits on the clipboard.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    if (m_phase.kind == TranscribePhase::Kind::idle)
        showNotice(QStringLiteral("Copied. Press Ctrl+V to paste."));
}

} // namespace Vostrel
