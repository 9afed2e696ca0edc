# Sourced by the editor's end-to-end tests on Linux, on top of xvfb.sh (sourced here): the start every such
# script shares. The caller defines APP (the editor), APP_PID, WORK, WAIT and fail, as xvfb.sh asks.

# shellcheck source=xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# e2e_needs WHO: Xvfb and xdotool, else the test is skipped (exit code 77, CTest's SKIP_RETURN_CODE).
e2e_needs() {
    local tool
    for tool in Xvfb xdotool; do
        if ! command -v "$tool" >/dev/null; then
            echo "$1: IGNORÉ : $tool manquant (voir scripts/install-deps.sh)" >&2
            exit 77
        fi
    done
}

# e2e_work WHO: a private scratch folder in WORK, with the editor's home and runtime folders. Digits and lower
# case only in what it adds to TMPDIR: a test may type the path, and typing it must not depend on Shift.
e2e_work() {
    WORK="${TMPDIR:-/tmp}/vireclat-e2e-$1-$$-$RANDOM$RANDOM"
    mkdir -m 700 "$WORK" || {
        WORK=
        fail "mkdir"
    }
    mkdir -p "$WORK/home/.config" "$WORK/runtime" || fail "mkdir"
    chmod 700 "$WORK/runtime"
}

# exec_isolated [NAME=VALUE...] PROGRAM [ARG...]: replaces the shell (call it in a subshell or with &) by PROGRAM
# with the private home, settings, state, Wine prefix and runtime folders, so that no user setting applies, and on the private X
# server whatever the caller's Wayland or Qt platform.
exec_isolated() {
    exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" \
        XDG_STATE_HOME="$WORK/home/.local/state" WINEPREFIX="$WORK/home/.wine" XDG_RUNTIME_DIR="$WORK/runtime" "$@"
}

# The clean-up at exit: only the processes the script started, then its scratch folder.
e2e_cleanup() {
    stop_app
    stop_private_xvfb
    [[ -n $WORK ]] && rm -rf "$WORK"
}
