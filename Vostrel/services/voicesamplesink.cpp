#include "Vostrel/services/voicesamplesink.h"

#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vostrel {

namespace {

// One sample as a float in -1...1.
float sampleAt(const char *data, QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return (float(quint8(*data)) - 128.0f) / 128.0f;
    case QAudioFormat::Int16:
        return float(qFromLittleEndian<qint16>(data)) / 32768.0f;
    case QAudioFormat::Int32:
        return float(double(qFromLittleEndian<qint32>(data)) / 2147483648.0);
    case QAudioFormat::Float: {
        const float value = qFromLittleEndian<float>(data);
        return std::isfinite(value) ? value : 0.0f;
    }
    default:
        return 0.0f;
    }
}

} // namespace

double VoiceSampleSink::level(double rms)
{
    const double value = (20.0 * std::log10(std::max(rms, 0.000001)) + 55.0) / 40.0;
    return std::clamp(value, 0.0, 1.0);
}

int VoiceSampleSink::outputCapacity(int frames, int sampleRate)
{
    if (sampleRate <= 0 || frames <= 0)
        return 32;
    return int(qint64(frames) * targetRate / sampleRate) + 32;
}

void VoiceSampleSink::process(const QByteArray &bytes, const QAudioFormat &format)
{
    if (!format.isValid() || format.bytesPerFrame() <= 0)
        return;
    const int channels = format.channelCount();
    const int bytesPerSample = format.bytesPerSample();
    const int frames = int(bytes.size() / format.bytesPerFrame());
    if (frames <= 0)
        return;
    if (format != m_format) {
        m_format = format;
        m_position = 0;
        m_hasPrevious = false;
    }

    std::vector<float> firstChannel(frames);
    std::vector<float> mono(frames);
    double sumOfSquares = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const char *base = bytes.constData() + qsizetype(frame) * format.bytesPerFrame();
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel) {
            const float value = sampleAt(base + channel * bytesPerSample, format.sampleFormat());
            if (channel == 0)
                firstChannel[frame] = value;
            sum += value;
        }
        mono[frame] = sum / float(channels);
        sumOfSquares += double(firstChannel[frame]) * firstChannel[frame];
    }
    if (onLevel)
        onLevel(level(std::sqrt(float(sumOfSquares / frames))));

    // Linear interpolation at the target rate; the position carries over between buffers so
    // that consecutive buffers join without a seam.
    const double step = double(format.sampleRate()) / targetRate;
    QByteArray out;
    out.reserve(outputCapacity(frames, format.sampleRate()) * 2);
    double position = m_position;
    const int capacity = outputCapacity(frames, format.sampleRate());
    while (position <= frames - 1 && out.size() / 2 < capacity) {
        const int index = int(std::floor(position));
        const double fraction = position - index;
        const float before = index >= 0 ? mono[index] : (m_hasPrevious ? m_previous : mono[0]);
        const float after = index + 1 < frames ? mono[index + 1] : mono[index];
        const double value = before + (after - before) * fraction;
        const qint16 sample = qint16(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
        char encoded[2];
        qToLittleEndian(sample, encoded);
        out.append(encoded, 2);
        position += step;
    }
    m_position = position - frames;
    m_previous = mono[frames - 1];
    m_hasPrevious = true;
    if (!out.isEmpty() && onSamples)
        onSamples(out);
}

} // namespace Vostrel
