# Sourced by the end-to-end and package tests: a private X server for one test script.
# The caller defines WORK (its scratch folder), WAIT (seconds a wait may take) and fail (prints and exits);
# start_private_xvfb sets XVFB_PID and exports DISPLAY, stop_private_xvfb ends that server only; stop_app ends the
# program the script started (APP_PID), for the clean-up before the server goes.

XVFB_PID=

x_ready() { xdotool getmouselocation >/dev/null 2>&1; }

# A display number drawn at random far above the usual ones: servers of other runs that share /tmp but not our
# process namespace can take a low number as stale and use it too (seen as "could not connect to display :0").
# A number already in use, or a server that stops at once, means trying another.
try_xvfb() {
    local who=$1 screen=$2 attempt=$3
    local n=$(((RANDOM * 32768 + RANDOM) % 50000 + 1000))
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && return 1
    # -noreset: the server does not reset when the readiness probe, its first client, leaves.
    Xvfb ":$n" -noreset -nolisten tcp -screen 0 "$screen" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    local deadline=$((SECONDS + WAIT))
    until x_ready; do
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then
            wait "$XVFB_PID" 2>/dev/null
            XVFB_PID=
            echo "$who: Xvfb :$n arrêté au démarrage (essai $attempt) :" >&2
            sed 's/^/    /' "$WORK/xvfb.log" >&2
            return 1
        fi
        ((SECONDS < deadline)) || fail "Xvfb :$n ne répond pas"
        sleep 0.2
    done
}

# start_private_xvfb WHO SCREEN (for example 1280x1024x24)
start_private_xvfb() {
    local attempt
    for attempt in 1 2 3 4 5 6 7 8; do
        try_xvfb "$1" "$2" "$attempt" && return 0
    done
    fail "Xvfb ne démarre pas"
}

stop_app() {
    if [[ -n ${APP_PID:-} ]]; then
        kill "$APP_PID" 2>/dev/null
        wait "$APP_PID" 2>/dev/null
        APP_PID=
    fi
}

stop_private_xvfb() {
    if [[ -n $XVFB_PID ]]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    fi
}

# For a failure message: is the server still there, and what did it print.
xvfb_report() {
    [[ -n $XVFB_PID ]] || return 0
    if kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "  Xvfb $DISPLAY (pid $XVFB_PID) tourne toujours"
    else
        echo "  Xvfb $DISPLAY (pid $XVFB_PID) s'est arrêté"
    fi
    if [[ -s $WORK/xvfb.log ]]; then
        echo "  sortie de Xvfb :"
        sed 's/^/    /' "$WORK/xvfb.log"
    fi
}
