#!/bin/sh
# Runs a test program with a display: the one set, else its own virtual one,
# big enough for the tallest phone and the tablet the layout tests open
# (Xvfb picks a free display number itself, so parallel runs do not clash).
# Listing the tests needs none. With no display to be had the program runs
# as it is and its drawing tests skip themselves.
case " $* " in *" --gtest_list_tests "*) exec "$@" ;; esac
[ -n "$DISPLAY" ] && exec "$@"
command -v Xvfb >/dev/null 2>&1 || exec "$@"

fifo_dir=$(mktemp -d) || exec "$@"
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$fifo_dir/display" 2>/dev/null &
xvfb=$!
read -r number <"$fifo_dir/display"
rm -rf "$fifo_dir"
if [ -z "$number" ]; then
  kill "$xvfb" 2>/dev/null
  exec "$@"
fi
DISPLAY=":$number" "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
