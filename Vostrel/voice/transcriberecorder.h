#pragma once

#include "Vostrel/services/voicerecorder.h"

#include <QtCore/QByteArray>

#include <expected>
#include <functional>

namespace Vostrel {

// The microphone of one dictation: started once, stopped once, keeping what it heard. The
// manager makes one per dictation through a factory, so tests hand it a fake microphone.
class TranscribeRecorder
{
public:
    virtual ~TranscribeRecorder() = default;

    virtual std::expected<void, VoiceRecorder::RecorderError> start() = 0;
    virtual void stop() = 0;
    // Everything captured so far (16 kHz mono, signed 16-bit).
    virtual QByteArray audio() const = 0;

    // Level readings from 0 to 1, on the GUI thread.
    std::function<void(double)> onLevel = [](double) {};
    // The capture broke off and cannot resume.
    std::function<void()> onFailure = [] {};
};

} // namespace Vostrel
