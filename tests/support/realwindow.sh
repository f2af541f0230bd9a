#!/usr/bin/env bash
# Runs the real-window tests of a test program (tooltip, popover, sheet, the main window's
# modal host) under Xvfb (a virtual X server), where floating windows are placed by a real window
# system. Skips, saying why, only when Xvfb is missing.
set -euo pipefail
program="$1"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed (scripts/setup-deps installs xvfb and xauth)"
  exit 77
fi
# Two runs, each in its own process on a fresh server: the main window's tests leave pointer and
# window state behind that the tooltip's hover tracking would otherwise start from.
for filter in 'RealWindow*' 'ModalHost*'; do
  xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb "$program" --gtest_filter="$filter"
done
