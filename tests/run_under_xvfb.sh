#!/bin/sh
# Runs a widget test under a virtual X server on the xcb platform, where the keys go to the window
# that has the keyboard focus as they do on a user's screen, on a screen of 1280 x 800 that a window
# manager (openbox, with the tests' own settings: tests/openbox_rc.xml) manages as on a user's
# desktop: it stacks, decorates and hands the keyboard to the program's windows. Without Xvfb or
# openbox the test is skipped (77), except under CI, which installs them (scripts/install-deps.sh).
#
# The server picks its own free display and names it (-displayfd): test programs started together
# each get a server of their own. Choosing the number here from the lock files let two of them
# pick the same one, and the second window manager then found the first one's screen taken.
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    if [ "${CI:-}" = "true" ]; then
      echo "$tool is not installed" >&2
      exit 1
    fi
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

work=$(mktemp -d) || exit 1
server=
wm=
finish() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
# The read ends when the server writes its number once it accepts connections, or when it ends.
read -r number <"$work/display"
if [ -z "$number" ]; then
  echo "the virtual X server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
DISPLAY=":$number"
QT_QPA_PLATFORM=xcb
export DISPLAY QT_QPA_PLATFORM

openbox --sm-disable --config-file "$here/openbox_rc.xml" >"$work/wm.log" 2>&1 &
wm=$!
# It names the window it checks on from the root once it has taken the screen.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if ! kill -0 "$wm" 2>/dev/null; then
    echo "the window manager ended before it managed the screen:" >&2
    cat "$work/wm.log" >&2
    wm=
    exit 1
  fi
  tries=$((tries + 1))
  if [ "$tries" -gt 600 ]; then
    echo "the window manager did not manage the screen within 30 s" >&2
    exit 1
  fi
  sleep 0.05
done
"$@"
exit $?
