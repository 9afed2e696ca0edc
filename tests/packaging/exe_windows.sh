#!/usr/bin/env bash
# What a Windows user gets in vireclat.exe: a GUI program (no console window) that imports only DLLs every
# Windows has, with its icon, its manifest and a version resource carrying the project's version.
# Usage: exe_windows.sh VIRECLAT_EXE VERSION
set -euo pipefail
exe=${1:?usage: $0 VIRECLAT_EXE VERSION}
version=${2:?usage: $0 VIRECLAT_EXE VERSION}
objdump=x86_64-w64-mingw32-objdump
for tool in "$objdump" wrestool; do
    command -v "$tool" >/dev/null || { echo "exe_windows: SKIPPED: $tool missing (scripts/install-deps.sh)" >&2; exit 77; }
done
fail() { echo "exe_windows: FAILED: $*" >&2; exit 1; }

entetes=$("$objdump" -p "$exe") || fail "objdump cannot read $exe"
grep -qE '^Subsystem[[:space:]]+00000002' <<<"$entetes" || fail "not a GUI-subsystem program: $(grep '^Subsystem' <<<"$entetes")"

# Windows' own DLLs, present on every installation since Windows 7; anything else would have to ship beside.
systeme='^(api-ms-win-[a-z0-9-]+|kernel32|user32|gdi32|gdiplus|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|uxtheme|dwmapi|imm32|winmm|ws2_32|version|shcore|setupapi|winspool\.drv|msvcrt|d2d1|d3d11|d3d9|d3d12|dxgi|dwrite|mpr|userenv|netapi32|wtsapi32|authz|shlwapi|bcrypt|crypt32|secur32|rpcrt4|ntdll|cfgmgr32|dxguid|wintrust|oleacc|uiautomationcore|propsys)(\.dll)?$'
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$entetes" | tr 'A-Z' 'a-z' | sort -u)
[ -n "$dlls" ] || fail "no imported DLL listed"
echo "exe_windows: imports: $(tr '\n' ' ' <<<"$dlls")"
autres=$(grep -vE "$systeme" <<<"$dlls" || true)
[ -z "$autres" ] || fail "imports DLLs that are not Windows' own: $autres"

ressources=$(wrestool -l "$exe") || fail "wrestool cannot list the resources"
grep -q -- '--type=14' <<<"$ressources" || fail "no icon group resource"
grep -q -- '--type=16' <<<"$ressources" || fail "no version resource"
grep -q -- "--type=24" <<<"$ressources" || fail "no manifest resource"
manifeste=$(wrestool -x --raw --type=24 "$exe")
for attendu in PerMonitorV2 '<longPathAware[^>]*>true' 'Microsoft.Windows.Common-Controls'; do
    grep -qE "$attendu" <<<"$manifeste" || fail "the manifest lacks $attendu"
done
# The version resource's strings are UTF-16.
wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\0' | grep -qF "$version" ||
    fail "the version resource does not carry $version"
echo "exe_windows: $(stat -c %s "$exe") bytes, GUI subsystem, system DLLs only, icon, manifest, version $version"
