#!/bin/sh
# Runs a widget test under a virtual X server on the xcb platform, where the keys go to the window
# that has the keyboard focus as they do on a user's screen, on a screen of 1280 x 800 that a window
# manager (openbox, with the tests' own settings: tests/openbox_rc.xml) manages as on a user's
# desktop: it stacks, decorates and hands the keyboard to the program's windows. Without xvfb-run
# or openbox the test is skipped (77), except under CI, which installs them
# (scripts/install-deps.sh).
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--with-window-manager" ]; then
  # Inside the server: the window manager first, the test once it manages the screen.
  shift
  openbox --sm-disable --config-file "$here/openbox_rc.xml" >/dev/null 2>&1 &
  wm=$!
  # It names the window it checks on from the root once it has taken the screen.
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$wm" 2>/dev/null; then
      echo "the window manager ended before it managed the screen" >&2
      exit 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ]; then
      echo "the window manager did not manage the screen within 30 s" >&2
      kill "$wm"
      exit 1
    fi
    sleep 0.05
  done
  "$@"
  rc=$?
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  exit "$rc"
fi

for tool in xvfb-run openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    if [ "${CI:-}" = "true" ]; then
      echo "$tool is not installed" >&2
      exit 1
    fi
    echo "$tool is not installed: skipped"
    exit 77
  fi
done
QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
unset DISPLAY
exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" --with-window-manager "$@"
