#pragma once

#include "Vostrel/voice/transcriberecorder.h"

#include <memory>

namespace Vostrel {

// The default input through Qt Multimedia (VoiceRecorder, without feedback), keeping the samples
// of one dictation. A dictation is capped at nine minutes, about 17 MB of samples.
class MicrophoneRecorder final : public TranscribeRecorder
{
public:
    MicrophoneRecorder();
    ~MicrophoneRecorder() override;

    std::expected<void, VoiceRecorder::RecorderError> start() override;
    void stop() override;
    QByteArray audio() const override { return m_audio; }

private:
    std::unique_ptr<VoiceRecorder> m_recorder;
    QByteArray m_audio;
};

} // namespace Vostrel
