#!/bin/sh
# Runs a widget test under a virtual X server on the xcb platform, where the keys go to the window
# that has the keyboard focus as they do on a user's screen, on a screen of 1280 x 800 that a window
# manager (openbox, with the tests' own settings: tests/openbox_rc.xml) manages as on a user's
# desktop: it stacks, decorates and hands the keyboard to the program's windows. Without Xvfb or
# openbox the test is skipped (77), except under CI, which installs them (scripts/install-deps.sh).
#
# Each program's server takes a display number of its own: the number is held by a lock the system
# lets go only once the runner that took it and its server have ended (this server writes no lock
# file of its own, and a server still ending removes what a new one on its number made). A server
# whose screen no window manager comes to manage is replaced by another, on another number.
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb openbox xprop flock; do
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
locks=${TMPDIR:-/tmp}/qx-x-displays
mkdir -p "$locks" 2>/dev/null
server=
wm=
stop() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  wm=
  server=
  # The number goes back once its server has ended.
  exec 9>&-
}
finish() {
  stop
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Takes the first display number from `from` on that no runner holds and no other server shows,
# on descriptor 9, which the server inherits: the number stays taken while either lives.
from=100
take_number() {
  n=$from
  number=$from
  while [ "$n" -lt $((from + 1000)) ]; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      exec 9>"$locks/$n"
      if flock -n 9; then
        number=$n
        return 0
      fi
      exec 9>&-
    fi
    n=$((n + 1))
  done
  return 1
}

# Starts a server on a number taken and a window manager on it; says why when either fails.
start() {
  if ! take_number; then
    echo "no display number was free" >&2
    return 1
  fi
  rm -f "$work/display" && mkfifo "$work/display"
  # On a number another program's server holds, the server cannot listen and ends.
  Xvfb ":$number" -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
  server=$!
  # The read ends when the server writes its number once it accepts connections, or when it ends.
  ready=
  read -r ready <"$work/display"
  if [ "$ready" != "$number" ]; then
    echo "the virtual X server did not start on :$number:" >&2
    cat "$work/server.log" >&2
    return 1
  fi
  DISPLAY=":$number"
  export DISPLAY
  openbox --sm-disable --config-file "$here/openbox_rc.xml" >"$work/wm.log" 2>&1 &
  wm=$!
  # It names the window it checks on from the root once it has taken the screen.
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$wm" 2>/dev/null; then
      echo "the window manager ended before it managed the screen of :$number:" >&2
      cat "$work/wm.log" >&2
      return 1
    fi
    if ! kill -0 "$server" 2>/dev/null; then
      echo "the virtual X server on :$number ended before its screen was managed:" >&2
      cat "$work/server.log" >&2
      return 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ]; then
      echo "the window manager did not manage the screen of :$number within 30 s" >&2
      return 1
    fi
    sleep 0.05
  done
  return 0
}

attempt=1
until start; do
  stop
  if [ "$attempt" -ge 5 ]; then
    echo "no virtual X server was managed in $attempt attempts" >&2
    exit 1
  fi
  attempt=$((attempt + 1))
  from=$((number + 1))
  echo "a new virtual X server is started (attempt $attempt)" >&2
done
QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
"$@"
exit $?
