#!/usr/bin/env bash
# Starts or stops the desktop of the window tests: a virtual X server (Xvfb) and a real
# window manager (Openbox) on the first free display.
#   session.sh start DIR   writes the display name to DIR/display
#   session.sh stop DIR    ends the two processes that start began
set -euo pipefail
command=$1
dir=$2

stop() {
  local pid
  for name in openbox xvfb; do
    if [ -f "$dir/$name.pid" ]; then
      pid=$(cat "$dir/$name.pid")
      kill "$pid" 2>/dev/null || true
      rm -f "$dir/$name.pid"
    fi
  done
  rm -f "$dir/display"
}

case "$command" in
start)
  mkdir -p "$dir"
  stop
  rm -f "$dir/display.number"
  # -displayfd picks a display no one uses and writes its number; the processes are
  # detached from this script's output so that the test runner does not wait for them.
  setsid Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
    3>"$dir/display.number" >"$dir/xvfb.log" 2>&1 </dev/null &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 100); do
    [ -s "$dir/display.number" ] && break
    sleep 0.1
  done
  if [ ! -s "$dir/display.number" ]; then
    echo "Xvfb did not start; see $dir/xvfb.log" >&2
    stop
    exit 1
  fi
  display=":$(tr -d '[:space:]' <"$dir/display.number")"
  DISPLAY=$display setsid openbox --sm-disable >"$dir/openbox.log" 2>&1 </dev/null &
  echo $! >"$dir/openbox.pid"
  # The window manager is ready once it has announced itself on the root window.
  for _ in $(seq 100); do
    if DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      echo "$display" >"$dir/display"
      echo "desktop on $display"
      exit 0
    fi
    sleep 0.1
  done
  echo "openbox did not start; see $dir/openbox.log" >&2
  stop
  exit 1
  ;;
stop)
  stop
  ;;
*)
  echo "usage: session.sh start|stop DIR" >&2
  exit 2
  ;;
esac
