#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a scratch root with dpkg -x, checks
# what it carries and that its pieces name each other, runs the installed vireclat-cli, and starts the
# installed editor on a private X server until its window shows.
#
# Usage: test_package.sh BUILD_DIR VERSION
set -u

# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

BUILD=${1:?usage: $0 BUILD_DIR VERSION}
VERSION=${2:?usage: $0 BUILD_DIR VERSION}
ID=org.vireclat.Vireclat
TITLE="Vireclat V$VERSION"
# Each wait polls until this many seconds have passed, and all of them end within TOTAL seconds of the
# start (under CTest's 120 s timeout, so a slow machine gets a reason and a clean-up, not a kill).
WAIT=${VIRECLAT_PACKAGE_WAIT:-45}
TOTAL=${VIRECLAT_PACKAGE_TOTAL:-105}

APP_PID=
WORK=

fail() {
    echo "packaging_deb: ÉCHEC : $*" >&2
    if [[ -n $WORK && -s $WORK/app.log ]]; then
        echo "  sortie de l'éditeur installé :" >&2
        sed 's/^/    /' "$WORK/app.log" >&2
    fi
    xvfb_report >&2
    exit 1
}

skip() {
    echo "packaging_deb: IGNORÉ : $*" >&2
    exit 77
}

cleanup() {
    # Only the two processes this script started.
    stop_app
    stop_private_xvfb
    [[ -n $WORK ]] && rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

for tool in cpack dpkg-deb dpkg-shlibdeps update-mime-database Xvfb xdotool; do
    command -v "$tool" >/dev/null || skip "$tool manquant (voir scripts/install-deps.sh)"
done
[[ -f $BUILD/CPackConfig.cmake ]] || fail "pas de CPackConfig.cmake dans $BUILD"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vireclat-paquet.XXXXXX") || { WORK=; fail "mktemp"; }
ROOT=$WORK/root
mkdir -p "$WORK/home" "$WORK/runtime" "$ROOT"
chmod 700 "$WORK/runtime"

# --- The package ----------------------------------------------------------------------------------

timeout $((TOTAL - 20)) cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
    { rc=$?; cat "$WORK/cpack.log" >&2; fail "cpack -G DEB (code $rc ; 124 : plus de $((TOTAL - 20)) s)"; }
debs=("$WORK"/pkg/*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "cpack n'a pas produit exactement un .deb : ${debs[*]}"
DEB=${debs[0]}

[[ $(dpkg-deb -f "$DEB" Package) == vireclat ]] || fail "nom du paquet : $(dpkg-deb -f "$DEB" Package)"
[[ $(dpkg-deb -f "$DEB" Version) == "$VERSION" ]] || fail "version du paquet : $(dpkg-deb -f "$DEB" Version)"
depends=$(dpkg-deb -f "$DEB" Depends)
# Found by dpkg-shlibdeps from the programs' libraries, plus Qt's French texts named by hand.
for dep in libc6 libqt6widgets6 libqt6gui6 libqt6core6 qt6-translations-l10n; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "dépendance $dep absente de : $depends"
done

dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg -x"

# --- What it carries ------------------------------------------------------------------------------

expected=(
    usr/bin/vireclat
    usr/bin/vireclat-cli
    usr/share/applications/$ID.desktop
    usr/share/icons/hicolor/scalable/apps/$ID.svg
    usr/share/icons/hicolor/48x48/apps/$ID.png
    usr/share/icons/hicolor/256x256/apps/$ID.png
    usr/share/metainfo/$ID.metainfo.xml
    usr/share/mime/packages/$ID.xml
    usr/share/man/man1/vireclat.1.gz
    usr/share/man/man1/vireclat-cli.1.gz
    usr/share/doc/vireclat/copyright
    usr/share/doc/vireclat/CHANGELOG.md
)
for f in "${expected[@]}"; do
    [[ -s $ROOT/$f ]] || fail "absent du paquet : /$f"
done
for size in 48 256; do
    png=$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/$ID.png
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [[ $dims == "${size}x${size}" ]] || fail "icône ${size} px : image de $dims"
done

# Nothing the installed programs load may come from the build folder.
for program in vireclat vireclat-cli; do
    if readelf -d "$ROOT/usr/bin/$program" | grep -E 'RPATH|RUNPATH' | grep -qF "$BUILD"; then
        fail "/usr/bin/$program cherche ses bibliothèques dans le dossier de construction"
    fi
done

# The desktop entry, the MIME type and the metainfo name each other.
desktop=$ROOT/usr/share/applications/$ID.desktop
key() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(key Exec) == "vireclat %f" ]] || fail "Exec de l'entrée de bureau : « $(key Exec) »"
[[ $(key Icon) == "$ID" ]] || fail "Icon de l'entrée de bureau : « $(key Icon) »"
mime=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$ROOT/usr/share/mime/packages/$ID.xml")
[[ -n $mime && $(key MimeType) == "$mime;" ]] || fail "MimeType « $(key MimeType) » ≠ type du XML « $mime »"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$ROOT/usr/share/metainfo/$ID.metainfo.xml" ||
    fail "la metainfo ne lance pas $ID.desktop"
grep -q "<release version=\"$VERSION\"" "$ROOT/usr/share/metainfo/$ID.metainfo.xml" ||
    fail "la metainfo n'annonce pas la version $VERSION"

# shared-mime-info, run on the installed XML alone, maps the file name to the type, whatever its case.
cp -r "$ROOT/usr/share/mime" "$WORK/mime"
update-mime-database "$WORK/mime" >"$WORK/mime.log" 2>&1 || { cat "$WORK/mime.log" >&2; fail "update-mime-database"; }
grep -qix "[0-9]*:$mime:handling.cfg" "$WORK/mime/globs2" ||
    fail "globs2 n'associe pas handling.cfg à $mime : $(cat "$WORK/mime/globs2")"

# --- The installed command-line tool ----------------------------------------------------------------

# A clean environment, as a menu would start the programs; a sanitizer build keeps its settings.
clean_env=(env -i PATH="$ROOT/usr/bin:/usr/bin:/bin" HOME="$WORK/home")
for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [[ -n ${!v:-} ]] && clean_env+=("$v=${!v}")
done

out=$("${clean_env[@]}" "$ROOT/usr/bin/vireclat-cli" --version 2>&1) ||
    fail "vireclat-cli --version a échoué : $out"
[[ $out == "vireclat-cli $VERSION" ]] || fail "vireclat-cli --version : « $out »"

# Every command the tool lists has its entry in the manual page.
commands=$("$ROOT/usr/bin/vireclat-cli" --help | awk '/^COMMANDES:/ { on = 1; next } on && NF { print $1 } on && !NF { on = 0 }')
[[ -n $commands ]] || fail "aucune commande dans vireclat-cli --help"
man_text=$(gzip -dc "$ROOT/usr/share/man/man1/vireclat-cli.1.gz") || fail "page de manuel illisible"
for c in $commands; do
    grep -A1 '^\.TP' <<<"$man_text" | grep -Eq "^\.B[IR]? \"?$c( |\"|$)" ||
        fail "la page de manuel de vireclat-cli ne décrit pas la commande « $c »"
done

# --- The installed editor on its own X server ----------------------------------------------------------

wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + WAIT))
    ((deadline <= TOTAL)) || deadline=$TOTAL
    until "$@"; do
        ((SECONDS < deadline)) || fail "délai dépassé ($WAIT s) en attendant : $what"
        if [[ -n $APP_PID ]] && ! kill -0 "$APP_PID" 2>/dev/null; then
            wait "$APP_PID"
            fail "l'éditeur installé s'est arrêté (code $?) en attendant : $what"
        fi
        sleep 0.2
    done
}

start_private_xvfb packaging_deb 1024x768x24

# A private home and runtime folder: no user settings apply, no registry file names a game folder.
"${clean_env[@]}" XDG_RUNTIME_DIR="$WORK/runtime" \
    XDG_CONFIG_HOME="$WORK/home/.config" WINEPREFIX="$WORK/home/wine" DISPLAY="$DISPLAY" \
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$ROOT/usr/bin/vireclat" >"$WORK/app.log" 2>&1 &
APP_PID=$!

title_re="^$(sed 's/[.[\*^$]/\\&/g' <<<"$TITLE")\$"
find_main() { [[ -n $(xdotool search --all --onlyvisible --pid "$APP_PID" --name "$title_re" 2>/dev/null) ]]; }
wait_for "la fenêtre « $TITLE » de l'éditeur installé" find_main
echo "packaging_deb: $(basename "$DEB") ($(du -k "$DEB" | cut -f1) Kio), Depends: $depends"
