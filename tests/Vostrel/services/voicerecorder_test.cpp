#include "Vostrel/services/voicerecorder.h"

#include <QtCore/QtEndian>
#include <QtMultimedia/QMediaDevices>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace Vostrel;

namespace {

QAudioFormat format(int rate, int channels, QAudioFormat::SampleFormat sampleFormat)
{
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(sampleFormat);
    return f;
}

// `frames` frames of a sine of `amplitude` (0...1) in float samples, the same on every channel.
QByteArray sine(int frames, int rate, int channels, double amplitude, double hz = 440)
{
    QByteArray bytes(frames * channels * 4, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const float value = float(amplitude * std::sin(2 * M_PI * hz * i / rate));
        for (int c = 0; c < channels; ++c)
            qToLittleEndian(value, bytes.data() + (i * channels + c) * 4);
    }
    return bytes;
}

struct Captured
{
    QList<double> levels;
    QList<QByteArray> chunks;
    VoiceSampleSink sink;
    Captured()
    {
        sink.onLevel = [this](double level) { levels << level; };
        sink.onSamples = [this](const QByteArray &samples) { chunks << samples; };
    }
};

} // namespace

TEST(VoiceSampleSinkTest, BuffersBecomeSixteenKilohertzMonoWithinTheirCapacity)
{
    const struct
    {
        int rate;
        int channels;
        int expectedFrames;
    } cases[] = {{48000, 2, 342}, {44100, 1, 372}, {16000, 1, 1024}, {8000, 1, 2047}};
    for (const auto &c : cases) {
        Captured captured;
        captured.sink.process(sine(1024, c.rate, c.channels, 0.5), format(c.rate, c.channels, QAudioFormat::Float));
        ASSERT_EQ(captured.chunks.size(), 1) << c.rate;
        const int frames = int(captured.chunks.first().size() / 2);
        EXPECT_NEAR(frames, c.expectedFrames, 1) << c.rate;
        EXPECT_LE(frames, VoiceSampleSink::outputCapacity(1024, c.rate)) << c.rate;
    }
    EXPECT_EQ(VoiceSampleSink::outputCapacity(1024, 48000), 341 + 32);
}

TEST(VoiceSampleSinkTest, LevelsRunFromSilenceToFullScale)
{
    Captured captured;
    captured.sink.process(QByteArray(1024 * 4, '\0'), format(48000, 1, QAudioFormat::Float));
    captured.sink.process(sine(1024, 48000, 1, 1.0), format(48000, 1, QAudioFormat::Float));
    captured.sink.process(sine(1024, 48000, 1, std::pow(10.0, -35.0 / 20) * std::sqrt(2.0)), format(48000, 1, QAudioFormat::Float));
    ASSERT_EQ(captured.levels.size(), 3);
    EXPECT_EQ(captured.levels.at(0), 0.0);
    EXPECT_EQ(captured.levels.at(1), 1.0);
    EXPECT_NEAR(captured.levels.at(2), 0.5, 0.01) << "−35 dBFS sits half-way";
    EXPECT_EQ(VoiceSampleSink::level(std::pow(10.0, -15.0 / 20)), 1.0);
    EXPECT_EQ(VoiceSampleSink::level(std::pow(10.0, -55.0 / 20)), 0.0);
}

TEST(VoiceSampleSinkTest, TheSignalSurvivesConversionAndFormatChanges)
{
    Captured captured;
    // A 16-bit stereo buffer of a half-scale 1 kHz tone at 48 kHz, then the same at 44.1 kHz in float.
    QByteArray int16(1024 * 2 * 2, Qt::Uninitialized);
    for (int i = 0; i < 1024; ++i) {
        const qint16 value = qint16(std::lround(16384 * std::sin(2 * M_PI * 1000 * i / 48000.0)));
        qToLittleEndian(value, int16.data() + i * 4);
        qToLittleEndian(value, int16.data() + i * 4 + 2);
    }
    captured.sink.process(int16, format(48000, 2, QAudioFormat::Int16));
    captured.sink.process(sine(1024, 44100, 1, 0.5, 1000), format(44100, 1, QAudioFormat::Float));
    ASSERT_EQ(captured.chunks.size(), 2);
    for (const QByteArray &chunk : captured.chunks) {
        qint16 peak = 0;
        for (int i = 0; i + 1 < chunk.size(); i += 2)
            peak = std::max<qint16>(peak, qAbs(qFromLittleEndian<qint16>(chunk.constData() + i)));
        EXPECT_NEAR(peak, 16384, 400);
    }
    // A torn buffer (no whole frame) and an unreadable format give nothing.
    captured.sink.process(QByteArray(3, '\0'), format(48000, 2, QAudioFormat::Int16));
    captured.sink.process(QByteArray(64, '\0'), QAudioFormat());
    EXPECT_EQ(captured.chunks.size(), 2);
}

TEST(VoiceRecorderTest, AStoppedRecorderNeverStarts)
{
    int levels = 0;
    VoiceRecorder recorder(false, [&](double) { ++levels; }, [](const QByteArray &) {});
    recorder.stop();
    EXPECT_TRUE(recorder.start());
    EXPECT_FALSE(recorder.isRunning());
}

TEST(VoiceRecorderTest, CapturesFromTheDefaultInput)
{
    // tests/support/audiocapture.sh runs this beside a sound server it starts, and says so.
    if (QMediaDevices::audioInputs().isEmpty() && !qEnvironmentVariableIsSet("VOSTREL_AUDIO_CAPTURE_TEST"))
        GTEST_SKIP() << "this machine has no audio input (no PulseAudio or PipeWire source); the capture is not tried";
    QList<QByteArray> chunks;
    VoiceRecorder recorder(true, [](double) {}, [&](const QByteArray &samples) { chunks << samples; });
    const auto started = recorder.start();
    ASSERT_TRUE(started) << started.error().message.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return chunks.size() >= 3; }, 5000));
    recorder.stop();
    EXPECT_FALSE(recorder.isRunning());
}

TEST(VoiceRecorderTest, ErrorTexts)
{
    EXPECT_EQ(VoiceRecorder::RecorderError::of(VoiceRecorder::RecorderError::Kind::microphoneDenied).message,
              QStringLiteral("Allow the mic for Vostrel in System Settings."));
    EXPECT_EQ(VoiceRecorder::RecorderError::of(VoiceRecorder::RecorderError::Kind::noMicrophone).message, QStringLiteral("No mic found."));
}
