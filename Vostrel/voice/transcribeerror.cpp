#include "Vostrel/voice/transcribeerror.h"

namespace Vostrel {

QString TranscribeError::text() const
{
    switch (kind) {
    case Kind::recorder:
        if (recorderError && recorderError->kind == VoiceRecorder::RecorderError::Kind::microphoneDenied)
            return QStringLiteral("Allow the mic for Vostrel in System Settings.");
        if (recorderError && recorderError->kind == VoiceRecorder::RecorderError::Kind::noMicrophone)
            return QStringLiteral("No mic found.");
        break;
    case Kind::service:
        if (!message.trimmed().isEmpty())
            return message;
        break;
    case Kind::other:
        break;
    }
    return QStringLiteral("Couldn’t transcribe.");
}

} // namespace Vostrel
