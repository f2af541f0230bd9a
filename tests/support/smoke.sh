#!/usr/bin/env bash
# Starts the application offscreen on a fresh data folder, checks that it opened its local
# store, then asks it to stop with SIGTERM and expects a clean exit.
set -u
binary=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config QT_QPA_PLATFORM=offscreen
"$binary" &
pid=$!
for _ in $(seq 1 100); do
  [[ -f $XDG_DATA_HOME/vostrel/vostrel.sqlite ]] && break
  kill -0 "$pid" 2>/dev/null || { echo "vostrel exited early"; wait "$pid"; exit 1; }
  sleep 0.1
done
[[ -f $XDG_DATA_HOME/vostrel/vostrel.sqlite ]] || { echo "no local store was created"; kill "$pid"; exit 1; }
sleep 0.5
kill -TERM "$pid"
wait "$pid"
status=$?
[[ $status -eq 0 ]] || { echo "vostrel exited with $status after SIGTERM"; exit 1; }
echo "vostrel started, opened its store and quit cleanly"
