#include "Vostrel/services/voicerecorder.h"

#include <QtCore/QLoggingCategory>
#include <QtMultimedia/QAudioSource>
#include <QtMultimedia/QMediaDevices>

namespace Vostrel {

Q_LOGGING_CATEGORY(lcRecorder, "vostrel.services.recorder")

VoiceRecorder::RecorderError VoiceRecorder::RecorderError::of(Kind kind)
{
    switch (kind) {
    case Kind::microphoneDenied:
        return {kind, QStringLiteral("Allow the mic for Vostrel in System Settings.")};
    case Kind::noMicrophone:
        return {kind, QStringLiteral("No mic found.")};
    case Kind::startFailed:
        break;
    }
    return {kind, QStringLiteral("The mic could not be started.")};
}

VoiceRecorder::VoiceRecorder(bool allowsFeedback, std::function<void(double)> onLevel,
                             std::function<void(const QByteArray &)> onSamples, QObject *parent)
    : QObject(parent), m_allowsFeedback(allowsFeedback), m_devices(new QMediaDevices(this))
{
    m_sink.onLevel = std::move(onLevel);
    m_sink.onSamples = std::move(onSamples);
}

VoiceRecorder::~VoiceRecorder()
{
    stopEngine();
}

bool VoiceRecorder::isRunning() const
{
    return m_source && m_source->state() != QAudio::StoppedState;
}

std::expected<void, VoiceRecorder::RecorderError> VoiceRecorder::start()
{
    // There is no microphone permission to ask for on this platform.
    if (m_isStopped)
        return {};
    auto started = startEngine();
    if (!started)
        return started;
    if (!m_started) {
        m_started = true;
        connect(m_devices, &QMediaDevices::audioInputsChanged, this, [this] {
            if (!m_isStopped && QMediaDevices::defaultAudioInput() != m_device)
                restart();
        });
    }
    return {};
}

std::expected<void, VoiceRecorder::RecorderError> VoiceRecorder::startEngine()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    const QAudioFormat format = device.isNull() ? QAudioFormat() : device.preferredFormat();
    if (device.isNull() || format.sampleRate() <= 0 || format.channelCount() <= 0)
        return std::unexpected(RecorderError::of(RecorderError::Kind::noMicrophone));
    m_device = device;
    m_source = new QAudioSource(device, format, this);
    m_source->setBufferSize(bufferFrames * format.bytesPerFrame() * 4);
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError) {
        const bool denied = m_source->error() == QAudio::OpenError;
        stopEngine();
        return std::unexpected(RecorderError::of(denied ? RecorderError::Kind::microphoneDenied : RecorderError::Kind::startFailed));
    }
    connect(m_input, &QIODevice::readyRead, this, &VoiceRecorder::readAvailable);
    return {};
}

void VoiceRecorder::readAvailable()
{
    if (!m_input || !m_source)
        return;
    m_pending += m_input->readAll();
    const QAudioFormat format = m_source->format();
    const qsizetype chunk = qsizetype(bufferFrames) * format.bytesPerFrame();
    while (chunk > 0 && m_pending.size() >= chunk) {
        m_sink.process(m_pending.left(chunk), format);
        m_pending.remove(0, chunk);
    }
}

void VoiceRecorder::stopEngine()
{
    if (m_source) {
        m_source->disconnect(this);
        m_source->stop();
        m_source->deleteLater();
        m_source = nullptr;
    }
    m_input = nullptr;
    m_pending.clear();
}

void VoiceRecorder::restart()
{
    stopEngine();
    if (auto started = startEngine(); !started) {
        qCWarning(lcRecorder).noquote() << "the capture could not follow the device change:" << started.error().message;
        if (onFailure)
            onFailure();
    }
}

void VoiceRecorder::stop()
{
    m_isStopped = true;
    disconnect(m_devices, nullptr, this, nullptr);
    stopEngine();
}

} // namespace Vostrel
