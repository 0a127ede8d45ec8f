#!/bin/sh
# Runs a test program on a fresh X server (any free display) with the icewm window manager.
# Exits 77, which ctest counts as skipped, when the X tools are not installed.
for tool in xvfb-run icewm xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: X11 tests skipped"
        exit 77
    fi
done
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    icewm >/dev/null 2>&1 &
    wm=$!
    # The window manager is ready once it announces itself on the root window.
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ]; then echo "icewm did not start"; kill $wm; exit 1; fi
        sleep 0.05
    done
    QT_QPA_PLATFORM=xcb "$@"
    status=$?
    kill $wm 2>/dev/null
    wait $wm 2>/dev/null
    exit $status
' sh "$@"
