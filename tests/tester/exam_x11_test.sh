#!/usr/bin/env bash
# Exam mode against real X events: under Xvfb with openbox and another program's window open,
# a run in exam mode keeps the focus through Alt+Tab, a click on the other window, an
# activation of it from outside, Ctrl+Alt+Left and Super; the question window answers its own
# keys; the attempts reach the report. With exam mode off the other window can be reached.
# Usage: exam_x11_test.sh EXAMDRIVER SOURCE_DIR. Exit 77 (skipped) where Xvfb, openbox or
# xdotool is missing.
set -uo pipefail
driver=$1
source=$2
for tool in Xvfb openbox xdotool xmessage; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/out" ] && sed 's/^/  driver: /' "$work/out"; exit 1; }

# A free display number.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
xmessage -geometry 300x120+20+20 -name other "Другая программа" >/dev/null 2>&1 & pids+=($!)
other=""
for _ in $(seq 50); do other=$(xdotool search --classname '^other$' 2>/dev/null | head -1); [ -n "$other" ] && break; sleep 0.1; done
[ -n "$other" ] || fail "the other program's window did not come up"

active_name() { xdotool getactivewindow getwindowname 2>/dev/null; }
# is_active NAME: NAME has the focus now or within 5 s (a machine under load is slow to hand it
# back; an attempt that took the focus away is still counted in the report).
is_active() {
  for _ in $(seq 50); do [ "$(active_name)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
wait_for() { # wait_for PATTERN SECONDS
  for _ in $(seq $(($2 * 10))); do grep -q "$1" "$work/out" && return 0; sleep 0.1; done
  return 1
}

# run_driver NAME [OPTIONS]: starts a run on a copy of the demo home.
run_driver() {
  local name=$1
  shift
  rm -rf "$work/home" "$work/out"
  cp -r "$source/demo/home" "$work/home"
  mkfifo "$work/in.$name"
  XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb "$driver" --home "$work/home" --test "Анкеты/stil_obuchenija" "$@" \
    < "$work/in.$name" > "$work/out" 2>"$work/err" & pids+=($!)
  exec 7>"$work/in.$name"
  wait_for '^RUN' 30 || fail "the run did not start ($(head -3 "$work/err"))"
  sleep 2
  test_window=$(active_name)
}

# ---- exam mode on
run_driver exam --exam
[ -n "$test_window" ] || fail "no window is active at the run's start"
echo "exam run in window \"$test_window\""
xdotool key alt+Tab; sleep 0.5
is_active "$test_window" || fail "Alt+Tab gave the focus to \"$(active_name)\""
xdotool windowactivate "$other" 2>/dev/null; sleep 0.8
is_active "$test_window" || fail "activating the other window from outside left it the focus"
xdotool mousemove 60 60 click 1; sleep 0.5
is_active "$test_window" || fail "a click on the other window gave it the focus"
xdotool key ctrl+alt+Left; sleep 0.3
xdotool key super; sleep 0.3
is_active "$test_window" || fail "Ctrl+Alt+Left or Super took the focus away"
[ "$(xdotool get_desktop)" = 0 ] || fail "Ctrl+Alt+Left switched the desktop"
# The question window's own keys: an answer and F9 go on to the next question.
xdotool key 1; sleep 0.2; xdotool key F9
wait_for '^Q 2' 15 || fail "the question window did not take its own keys (1, F9)"
# Alt+F4 reaches the held window, not the window manager: the stop command.
xdotool key alt+F4
wait_for '^END' 20 || fail "the run did not end on Alt+F4, the stop command"
grep -q '^EXAM Режим экзамена: попыток покинуть тест - [1-9]' "$work/out" \
  || fail "the report does not count the attempts to leave"
grep -q '^EXAM [0-9:]*  переход в другое окно' "$work/out" || fail "the report does not name the attempt"
grep '^EXAM' "$work/out"
exec 7>&-

# ---- exam mode with the tester's own boxes: the hold goes to the box and comes back
run_driver boxes --exam --boxes
xdotool key alt+F4
box=""
for _ in $(seq 50); do box=$(active_name); [ "$box" != "$test_window" ] && break; sleep 0.1; done
[ "$box" != "$test_window" ] && [ -n "$box" ] || fail "Alt+F4 did not open the stop question as the active window"
xdotool key alt+Tab; sleep 0.5
is_active "$box" || fail "Alt+Tab took the focus from the stop question to \"$(active_name)\""
xdotool key Escape; sleep 0.8
is_active "$test_window" || fail "after the stop question the focus is with \"$(active_name)\""
xdotool windowactivate "$other" 2>/dev/null; sleep 0.8
is_active "$test_window" || fail "after the stop question the other window could be activated"
xdotool key 1; sleep 0.2; xdotool key F9
wait_for '^Q 2' 15 || fail "after the stop question the question window did not take its keys"
echo QUIT >&7
exec 7>&-

# ---- exam mode off: the other window can be reached, nothing goes into the report
run_driver plain
xdotool windowactivate "$other" 2>/dev/null
reached=0
for _ in $(seq 50); do [ "$(active_name)" != "$test_window" ] && { reached=1; break; }; sleep 0.1; done
[ $reached = 1 ] || fail "without exam mode the other window could not be activated"
echo STOP >&7
wait_for '^END' 20 || fail "the run without exam mode did not end"
! grep -q '^EXAM' "$work/out" || fail "without exam mode the report speaks of it"
exec 7>&-
echo "PASS"
