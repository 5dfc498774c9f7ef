#!/bin/sh
# The X list's test programs start together, each under a server and a window manager of its own
# (run_under_xvfb.sh): that many started at once must each get a screen its manager manages, and
# none may end for finding the screen another program's manager has taken.
here=$(cd "$(dirname "$0")" && pwd)
count=${1:-14}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
i=0
while [ "$i" -lt "$count" ]; do
  (sh "$here/run_under_xvfb.sh" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
     >"$work/$i.out" 2>&1
   echo $? >"$work/$i.rc") &
  i=$((i + 1))
done
wait
failed=0
i=0
while [ "$i" -lt "$count" ]; do
  rc=$(cat "$work/$i.rc")
  # Without a server to run, the runner skips (77), and so does this check.
  if [ "$rc" = 77 ]; then exit 77; fi
  if [ "$rc" != 0 ]; then
    echo "program $i of $count started together ended with $rc:"
    cat "$work/$i.out"
    failed=1
  fi
  i=$((i + 1))
done
exit "$failed"
