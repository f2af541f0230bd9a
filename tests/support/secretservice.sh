#!/usr/bin/env bash
# Runs the secret store's tests against a real Secret Service (a private D-Bus session with an
# unlocked gnome-keyring-daemon in a scratch home) and against no service at all.
set -euo pipefail
tests=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/.local/share XDG_CONFIG_HOME=$scratch/home/.config
export XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

echo "-- without a Secret Service"
DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/no-bus VOSTREL_SECRET_STORE_TEST=fallback \
  "$tests" --gtest_filter='SecretStoreFallbackTest.*:DesktopNotificationsTest.*'

echo "-- with gnome-keyring-daemon"
VOSTREL_SECRET_STORE_TEST=service dbus-run-session -- bash -c '
  set -euo pipefail
  # In the foreground as our child, and off our output: the test runner waits for the pipes.
  printf "scratch-keyring" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  keyring=$!
  trap "kill $keyring 2>/dev/null || true" EXIT
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
         org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; then
      break
    fi
    sleep 0.1
  done
  "$0" --gtest_filter="SecretStoreServiceTest.*:DesktopNotificationsTest.*"' "$tests"
