#pragma once

#include "Vostrel/services/voicerecorder.h"

#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// Why a dictation ended without text: the microphone, the transcription service (with the
// message it gave), or anything else.
struct TranscribeError
{
    enum class Kind { recorder, service, other };
    Kind kind = Kind::other;
    std::optional<VoiceRecorder::RecorderError> recorderError;
    QString message;

    static TranscribeError recorder(const VoiceRecorder::RecorderError &error) { return {Kind::recorder, error, {}}; }
    static TranscribeError service(const QString &message) { return {Kind::service, std::nullopt, message}; }
    static TranscribeError other() { return {}; }

    // The short notice shown for the error.
    QString text() const;
};

} // namespace Vostrel
