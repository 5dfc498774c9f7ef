#!/bin/sh
# Runs a widget test under a virtual X server on the xcb platform, where the keys go to the window
# that has the keyboard focus as they do on a user's screen, on a screen of 1280 x 800. Without
# xvfb-run the test is skipped (77), except under CI, which installs it (scripts/install-deps.sh).
if ! command -v xvfb-run >/dev/null 2>&1; then
  if [ "${CI:-}" = "true" ]; then
    echo "xvfb-run is not installed" >&2
    exit 1
  fi
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
unset DISPLAY
exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"
