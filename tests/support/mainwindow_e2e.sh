#!/usr/bin/env bash
# Starts the real vostrel in a private Xvfb on a temporary store, clicks into the sidebar and
# walks it to three pages with the arrow keys, opens a second tab and splits it, quits with
# SIGTERM, starts again on the same store and expects the same tabs back, then quits again.
# Driven from outside with xdotool. Skips, saying why, only when Xvfb or xdotool is missing.
set -u
binary=$1
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (scripts/setup-deps installs it)"; exit 77; }
done

home=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [[ -f $home/log ]] && tail -20 "$home/log"; exit 1; }

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [[ -s $home/display ]] && break; sleep 0.1; done
[[ -s $home/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$home/display")"
export QT_QPA_PLATFORM=xcb XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config HOME=$home
export DBUS_SESSION_BUS_ADDRESS=disabled: LANG=C.UTF-8
settings=$XDG_CONFIG_HOME/vostrel/settings.json

start() {
  "$binary" >>"$home/log" 2>&1 &
  app_pid=$!
  window=""
  for _ in $(seq 1 150); do
    window=$(xdotool search --onlyvisible --name '^Vostrel$' 2>/dev/null | head -n1)
    [[ -n $window ]] && break
    kill -0 "$app_pid" 2>/dev/null || fail "vostrel exited early"
    sleep 0.2
  done
  [[ -n $window ]] || fail "no Vostrel window appeared"
  xdotool windowmove --sync "$window" 0 0 >/dev/null 2>&1 || true
  xdotool windowsize --sync "$window" 1280 800 >/dev/null 2>&1 || true
  xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
  sleep 1
}

quit() {
  kill -TERM "$app_pid"
  wait "$app_pid"
  local status=$?
  app_pid=""
  [[ $status -eq 0 ]] || fail "vostrel exited with $status after SIGTERM"
}

# The stored tab state, one line per key, in a stable order.
tab_state() {
  python3 - "$settings" <<'PY'
import json, sys
values = json.load(open(sys.argv[1]))
for key in sorted(values):
    if key.split("_")[0] in ("tabPages", "selectedTabIndex", "focusedPaneIndexes", "splitFractions"):
        print(key, json.dumps(values[key], sort_keys=True))
PY
}

key() { xdotool key --window "$window" --clearmodifiers "$@"; }

# Waits (up to 20 s) until the stored tab pages, as JSON, satisfy a Python condition on `tabs`.
# The navigation manager stores them after every change, so each step can be awaited.
wait_for_tabs() {
  local condition=$1
  for _ in $(seq 1 100); do
    python3 - "$settings" "$condition" <<'PY' 2>/dev/null && return 0
import json, sys
values = json.load(open(sys.argv[1]))
tabs = next(v for k, v in values.items() if k.split("_")[0] == "tabPages")
sys.exit(0 if eval(sys.argv[2]) else 1)
PY
    sleep 0.2
  done
  fail "the tabs never became: $condition"
}

start
# The first page row of the sidebar sits below the 52-point toolbar and the workspace header.
xdotool mousemove --window "$window" 120 112 click 1
wait_for_tabs 'tabs == [["inbox"]]'
key Down
wait_for_tabs 'tabs == [["all"]]'
key Down
wait_for_tabs 'tabs == [["notes"]]'
key ctrl+t
wait_for_tabs 'len(tabs) == 2'
key ctrl+backslash
wait_for_tabs 'len(tabs) == 2 and len(tabs[1]) == 2'
[[ -n ${VOSTREL_E2E_SCREENSHOT:-} ]] && command -v import >/dev/null && import -window root "$VOSTREL_E2E_SCREENSHOT"
quit

[[ -f $settings ]] || fail "no settings were written"
first=$(tab_state)
echo "$first"
python3 - "$settings" <<'PY' || fail "the stored tabs are not two tabs, the second split, after three pages"
import json, sys
values = json.load(open(sys.argv[1]))
tabs = next(v for k, v in values.items() if k.split("_")[0] == "tabPages")
assert len(tabs) == 2, tabs
assert len(tabs[1]) == 2, tabs
# Inbox (clicked), Tasks, Notes: the first tab ends on the third page of the sidebar.
assert tabs[0] == ["notes"], tabs
assert tabs[1] == ["notes", "notes"], tabs
PY

start
[[ -n ${VOSTREL_E2E_SCREENSHOT:-} ]] && command -v import >/dev/null && import -window root "${VOSTREL_E2E_SCREENSHOT%.png}-restarted.png"
quit
second=$(tab_state)
[[ "$first" == "$second" ]] || fail "the tabs differ after a restart:
before: $first
after:  $second"
echo "vostrel kept two tabs, one split, across a restart"
