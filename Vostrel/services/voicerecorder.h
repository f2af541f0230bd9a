#pragma once

#include "Vostrel/services/voicesamplesink.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtMultimedia/QAudioDevice>

#include <expected>
#include <functional>

class QAudioSource;
class QIODevice;
class QMediaDevices;

namespace Vostrel {

// Captures the microphone for ramble and dictation: the default input at its own format,
// converted to 16 kHz mono s16 with a level per buffer (VoiceSampleSink). A change of the
// default input restarts the capture on the new device. One capture per recorder: after stop()
// it never starts again. Main thread; the callbacks run there too.
class VoiceRecorder : public QObject
{
    Q_OBJECT
public:
    struct RecorderError
    {
        enum class Kind { microphoneDenied, noMicrophone, startFailed };
        Kind kind;
        QString message;
        static RecorderError of(Kind kind);
    };
    // Frames per buffer handed to the sink.
    static constexpr int bufferFrames = 1024;

    VoiceRecorder(bool allowsFeedback, std::function<void(double)> onLevel,
                  std::function<void(const QByteArray &)> onSamples, QObject *parent = nullptr);
    ~VoiceRecorder() override;

    bool allowsFeedback() const { return m_allowsFeedback; }
    // Called when the capture could not follow a device change.
    std::function<void()> onFailure = [] {};

    // Starts capturing the default input. Succeeds without doing anything after stop().
    std::expected<void, RecorderError> start();
    void stop();
    bool isRunning() const;
    QAudioDevice device() const { return m_device; }

private:
    std::expected<void, RecorderError> startEngine();
    void stopEngine();
    void restart();
    void readAvailable();

    bool m_allowsFeedback;
    VoiceSampleSink m_sink;
    QMediaDevices *m_devices = nullptr;
    QAudioSource *m_source = nullptr;
    QPointer<QIODevice> m_input;
    QAudioDevice m_device;
    QByteArray m_pending;
    bool m_started = false;
    bool m_isStopped = false;
};

} // namespace Vostrel
