#pragma once

#include "Vostrel/voice/transcribemode.h"

#include <QtCore/QString>

namespace Vostrel {

// Where a dictation stands. Two phases are equal when they are the same case with equal payloads.
struct TranscribePhase
{
    enum class Kind { listening, notice, idle, transcribing };
    Kind kind = Kind::idle;
    TranscribeMode mode = TranscribeMode::handsFree; // listening only
    QString text;                                    // notice only

    static TranscribePhase listening(TranscribeMode mode) { return {Kind::listening, mode, {}}; }
    static TranscribePhase notice(const QString &text) { return {Kind::notice, TranscribeMode::handsFree, text}; }
    static TranscribePhase idle() { return {}; }
    static TranscribePhase transcribing() { return {Kind::transcribing, TranscribeMode::handsFree, {}}; }

    bool isListening() const { return kind == Kind::listening; }
    // Listening or transcribing.
    bool isActive() const { return kind == Kind::listening || kind == Kind::transcribing; }

    bool operator==(const TranscribePhase &other) const
    {
        if (kind != other.kind)
            return false;
        if (kind == Kind::listening)
            return mode == other.mode;
        if (kind == Kind::notice)
            return text == other.text;
        return true;
    }
};

} // namespace Vostrel
