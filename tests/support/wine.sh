# Shell helpers for the scripts that run Windows programs under Wine. Source this file.

# Installs Wine's own Tahoma (package fonts-wine) into the Wine prefix $WINEPREFIX, as Windows has it: the face
# its dialog font "MS Shell Dlg" stands for. A new prefix has none, and Qt then falls back to a math face in
# which edit boxes draw no text. Runs Wine's reg.exe through the command given (e.g. "wine64" or a function
# that bounds it in time). Returns non-zero, with the reason on standard error, when a step fails.
wine_tahoma() {
    local face fichier nom
    for face in tahoma:Tahoma "tahomabd:Tahoma Bold"; do
        fichier=${face%%:*}.ttf
        nom=${face#*:}
        if ! cp "/usr/share/wine/fonts/$fichier" "$WINEPREFIX/drive_c/windows/Fonts/"; then
            echo "$fichier introuvable dans /usr/share/wine/fonts (paquet fonts-wine)" >&2
            return 1
        fi
        if ! "$@" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' /v "$nom (TrueType)" \
            /t REG_SZ /d "$fichier" /f >/dev/null; then
            echo "reg add « $nom (TrueType) » a échoué" >&2
            return 1
        fi
    done
}
