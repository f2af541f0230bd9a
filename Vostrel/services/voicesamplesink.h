#pragma once

#include <QtCore/QByteArray>
#include <QtMultimedia/QAudioFormat>

#include <functional>

namespace Vostrel {

// Turns each captured buffer into a loudness level and into 16 kHz mono signed 16-bit
// little-endian samples for the live speech model. The first buffer in a new format starts a
// fresh conversion. Runs on whatever thread delivers the buffers; it holds only its own state.
class VoiceSampleSink
{
public:
    static constexpr int targetRate = 16000;

    std::function<void(double level)> onLevel;
    std::function<void(const QByteArray &samples)> onSamples;

    // One buffer of interleaved frames in `format`. A buffer without whole frames, or in a
    // format that cannot be read, gives nothing.
    void process(const QByteArray &bytes, const QAudioFormat &format);

    // (20·log10(max(rms, 1e-6)) + 55) / 40, clamped to 0...1: −55 dBFS and below give 0,
    // −15 dBFS and above 1.
    static double level(double rms);
    // Room for one buffer's output: the frames at the target rate, plus 32 of slack.
    static int outputCapacity(int frames, int sampleRate);

private:
    QAudioFormat m_format;
    double m_position = 0; // of the next output sample, in input frames from this buffer's start
    float m_previous = 0;  // the last input sample of the buffer before
    bool m_hasPrevious = false;
};

} // namespace Vostrel
