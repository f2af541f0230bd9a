#!/usr/bin/env bash
# Starts the application offscreen on fresh folders, opens "vostrel://page/calendar" from a
# second start of the same binary and checks that the first now shows the calendar: its
# stored tab state (written on every change of the focused page) must name it.
set -u
binary=$1
home=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
export QT_QPA_PLATFORM=offscreen
settings=$XDG_CONFIG_HOME/vostrel/settings.json

# The stored tab pages, on one line without spaces.
tab_pages() {
  [[ -f $settings ]] || return 0
  tr -d ' \n' < "$settings" | grep -o '"tabPages":\[\[[^]]*\]\(,\[[^]]*\]\)*\]'
}

wait_for() {
  local wanted=$1
  for _ in $(seq 1 150); do
    [[ $(tab_pages) == "$wanted" ]] && return 0
    kill -0 "$pid" 2>/dev/null || { echo "vostrel exited early"; return 1; }
    sleep 0.1
  done
  echo "expected $wanted, found '$(tab_pages)'"
  return 1
}

"$binary" &
pid=$!
wait_for '"tabPages":[["inbox"]]' || exit 1

"$binary" "vostrel://page/calendar"
status=$?
[[ $status -eq 0 ]] || { echo "the second start exited with $status"; exit 1; }
wait_for '"tabPages":[["calendar"]]' || exit 1
kill -0 "$pid" || { echo "the first start did not survive the hand-off"; exit 1; }

# A link naming no page changes nothing; the first start still answers.
"$binary" "vostrel://page/no-such-page" || { echo "the hand-off of an unknown page failed"; exit 1; }
[[ $(tab_pages) == '"tabPages":[["calendar"]]' ]] || { echo "an unknown page changed the tabs"; exit 1; }
echo "the running vostrel showed the calendar page opened from a second start"
