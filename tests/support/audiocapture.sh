#!/usr/bin/env bash
# Runs the voice recorder's capture test against a real sound server: a private PulseAudio with a
# null source (silence at the device's own format) as the default input, in a scratch runtime
# folder so that no desktop sound server is touched.
set -euo pipefail
tests=$1
scratch=$(mktemp -d)
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME=$scratch/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER

pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --load=module-native-protocol-unix --load="module-null-source source_name=vostrel_mic" \
  >"$scratch/pulseaudio.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl set-default-source vostrel_mic; then
  cat "$scratch/pulseaudio.log"
  exit 1
fi
# Told that a source is there, the test fails rather than skips when it finds none.
VOSTREL_AUDIO_CAPTURE_TEST=1 "$tests" --gtest_filter='VoiceRecorderTest.CapturesFromTheDefaultInput:MicrophoneRecorderTest.*'
