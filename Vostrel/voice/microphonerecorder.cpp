#include "Vostrel/voice/microphonerecorder.h"

namespace Vostrel {

MicrophoneRecorder::MicrophoneRecorder()
    : m_recorder(std::make_unique<VoiceRecorder>(
          false, [this](double level) { onLevel(level); }, [this](const QByteArray &samples) { m_audio += samples; }))
{
    m_recorder->onFailure = [this] { onFailure(); };
}

MicrophoneRecorder::~MicrophoneRecorder() = default;

std::expected<void, VoiceRecorder::RecorderError> MicrophoneRecorder::start()
{
    return m_recorder->start();
}

void MicrophoneRecorder::stop()
{
    m_recorder->stop();
}

} // namespace Vostrel
