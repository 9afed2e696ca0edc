#!/usr/bin/env bash
# Runs a validator from a Debian package on a file; any message it prints, even a warning, fails the test.
# Usage: validate.sh TOOL [ARGS...] FILE
set -u
tool=${1:?usage: $0 TOOL [ARGS...] FILE}
if ! command -v "$tool" >/dev/null; then
    echo "IGNORÉ : $tool manquant (voir scripts/install-deps.sh)" >&2
    exit 77
fi
file=${!#}
[[ -f $file ]] || { echo "ÉCHEC : fichier absent : $file" >&2; exit 1; }
out=$("$@" 2>&1)
rc=$?
# appstreamcli ends a clean run with one success line; anything else is a finding.
findings=$(grep -v -e '^✔ Validation was successful' -e '^$' <<<"$out")
if ((rc != 0)) || [[ -n $findings ]]; then
    echo "ÉCHEC : $* (code $rc)" >&2
    echo "$out" >&2
    exit 1
fi
echo "$tool : $file valide"
