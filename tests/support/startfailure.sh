#!/usr/bin/env bash
# Starts the application offscreen with an unusable backend address, so that it shows its
# start-up error dialog, then sends SIGTERM while the dialog is open: the process must close the
# dialog and exit on its own (status 1, the start failed) instead of waiting for a click.
set -u
binary=$1
home=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME/vostrel"
printf '{"backendProjectURL": "not an address"}\n' > "$XDG_CONFIG_HOME/vostrel/settings.json"
"$binary" 2> "$home/stderr" &
pid=$!
# The message goes to stderr just before the dialog opens.
for _ in $(seq 1 100); do
  grep -q "backendProjectURL" "$home/stderr" && break
  kill -0 "$pid" 2>/dev/null || { echo "vostrel exited before showing its error"; cat "$home/stderr"; exit 1; }
  sleep 0.1
done
grep -q "backendProjectURL" "$home/stderr" || { echo "vostrel reported no start-up error"; exit 1; }
sleep 0.5
kill -TERM "$pid"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "vostrel ignored SIGTERM while its error dialog was open"
  exit 1
fi
wait "$pid"
status=$?
pid=
[[ $status -eq 1 ]] || { echo "vostrel exited with $status after SIGTERM, expected 1"; cat "$home/stderr"; exit 1; }
echo "vostrel closed its start-up error dialog on SIGTERM and exited"
