// The dictation microphone over the default input keeps what it heard, as 16 kHz mono samples.
#include "Vostrel/voice/microphonerecorder.h"

#include <QtMultimedia/QMediaDevices>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(MicrophoneRecorderTest, KeepsTheSamplesOfTheDefaultInputUntilStopped)
{
    // tests/support/audiocapture.sh runs this beside a sound server it starts, and says so.
    if (QMediaDevices::audioInputs().isEmpty() && !qEnvironmentVariableIsSet("VOSTREL_AUDIO_CAPTURE_TEST"))
        GTEST_SKIP() << "this machine has no audio input (no PulseAudio or PipeWire source); the capture is not tried";
    MicrophoneRecorder recorder;
    int levels = 0;
    recorder.onLevel = [&](double level) {
        EXPECT_GE(level, 0.0);
        EXPECT_LE(level, 1.0);
        ++levels;
    };
    const auto started = recorder.start();
    ASSERT_TRUE(started) << started.error().message.toStdString();
    // Three buffers of 1024 frames, two bytes each.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.audio().size() >= 3 * 1024 * 2; }, 5000));
    EXPECT_GT(levels, 0);
    recorder.stop();
    const QByteArray kept = recorder.audio();
    EXPECT_EQ(kept.size() % 2, 0) << "whole 16-bit samples";
    QTest::qWait(300);
    EXPECT_EQ(recorder.audio(), kept) << "nothing is added after stop";
}
