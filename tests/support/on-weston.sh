#!/bin/sh
# Runs a test program as a Wayland client of its own compositor: weston on its headless backend
# (no display, keyboard or pointer needed), in a runtime folder of its own, stopped afterwards.
# The compositor leaves title bars to its clients, as GNOME's does.
#   on-weston.sh PROGRAM [ARGS...]
set -u
# Listing a program's tests needs no compositor (nor weston installed, as in a package build
# that runs only the tests without display).
case " $* " in
*" --gtest_list_tests "*) exec "$@" ;;
esac
work=$(mktemp -d)
weston_pid=
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
chmod 700 "$work"
XDG_RUNTIME_DIR=$work weston --backend=headless-backend.so --no-config --idle-time=0 --socket=weston-test \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
tries=0
while [ ! -S "$work/weston-test" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 250 ] || ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "weston did not come up:"
        cat "$work/weston.log"
        exit 1
    fi
    sleep 0.04
done
# The socket by its full path: the test program moves XDG_RUNTIME_DIR into its own folder.
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$work/weston-test" "$@"
