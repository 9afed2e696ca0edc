; The Windows installer, built by `cmake --build BUILD --target windows_packages` (CMakeLists.txt beside), which
; passes with -D: VERSION (the one version source), PRODUCT_VERSION (a.b.c.d), STAGE (the folder holding the
; files), README (the installed program's own LISEZMOI.txt), ICON and OUTFILE.
;   setup.exe                 for all users into Program Files when the account may, else for the current user
;   setup.exe /CurrentUser    for the current user only, into %LOCALAPPDATA%\Programs\Vireclat
;   setup.exe /S              silently (with either of the above)

; Debian's makensis makes a 32-bit installer by default, which a 64-bit-only Wine cannot start (and the
; command still returns 0): the program is 64-bit, so is its installer.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!macro VIRECLAT_REQUIRE NAME
  !ifndef ${NAME}
    !error "makensis needs -D${NAME}=... (the build passes it: cmake --build BUILD --target windows_packages)"
  !endif
!macroend
!insertmacro VIRECLAT_REQUIRE VERSION
!insertmacro VIRECLAT_REQUIRE PRODUCT_VERSION
!insertmacro VIRECLAT_REQUIRE STAGE
!insertmacro VIRECLAT_REQUIRE README
!insertmacro VIRECLAT_REQUIRE ICON
!insertmacro VIRECLAT_REQUIRE OUTFILE

!define PUBLISHER "L'équipe Vireclat"
!define UNINSTALLER "desinstaller.exe"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vireclat"
; "Ouvrir avec Vireclat" on files named handling.cfg only: the verb hangs under the .cfg files' system
; associations with an AppliesTo filter, so the default value of .cfg (whatever opens .cfg files) is never touched.
!define VERB_KEY "Software\Classes\SystemFileAssociations\.cfg\shell\Vireclat"
!define APP_KEY "Software\Classes\Applications\vireclat.exe"
; Where the program keeps its settings (QSettings: organisation, then application), for each user.
!define SETTINGS_KEY "Software\Vireclat"

Name "Vireclat"
OutFile "${OUTFILE}"
BrandingText "Vireclat ${VERSION}"

VIProductVersion "${PRODUCT_VERSION}"
VIFileVersion "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=1036 "ProductName" "Vireclat"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Vireclat ${VERSION}"
VIAddVersionKey /LANG=1036 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "${PUBLISHER}, licence GNU GPL version 3"

; Per machine or per user (NSIS's MultiUser header): the highest rights the account has decide the default,
; /AllUsers and /CurrentUser on the command line override it, an earlier installation's mode is kept.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Vireclat"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINST_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINST_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "$(^Caption) demande les droits d'administrateur."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "$(^Caption) demande au moins les droits d'utilisateur avec pouvoir."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Votre compte n'a pas les droits nécessaires pour installer $(^Name) pour tous les utilisateurs de cet ordinateur."
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vireclat.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Lancer Vireclat"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "French"

; The files, in one list for the installer and the uninstaller. The read-me is the installed program's own, and
; the zip's portable.txt is not among them: the installed program keeps its settings in the registry.
!macro VIRECLAT_FILES DO
  !insertmacro ${DO} "vireclat.exe"
  !insertmacro ${DO} "vireclat-cli.exe"
  !insertmacro ${DO} "LICENSE.txt"
  !insertmacro ${DO} "CHANGELOG.md"
!macroend
!macro VIRECLAT_INSTALL_FILE NAME
  File "${STAGE}/${NAME}"
!macroend
!macro VIRECLAT_DELETE_FILE NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; Tells Explorer that verbs and associations changed (SHCNE_ASSOCCHANGED).
!macro VIRECLAT_ASSOCIATIONS_CHANGED
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Section "Vireclat" SecVireclat
  SectionIn RO
  SetOutPath "$INSTDIR"
  !insertmacro VIRECLAT_FILES VIRECLAT_INSTALL_FILE
  File "${README}"
  ; Earlier versions installed the licence without an extension.
  Delete "$INSTDIR\LICENSE"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; SetShellVarContext (set by MultiUser) makes $SMPROGRAMS and SHCTX the machine's or the user's.
  CreateShortcut "$SMPROGRAMS\Vireclat.lnk" "$INSTDIR\vireclat.exe" "" "$INSTDIR\vireclat.exe" 0 \
    SW_SHOWNORMAL "" "Éditeur de handling.cfg pour GTA San Andreas"

  WriteRegStr SHCTX "${VERB_KEY}" "MUIVerb" "Ouvrir avec Vireclat"
  WriteRegStr SHCTX "${VERB_KEY}" "AppliesTo" 'System.FileName:="handling.cfg"'
  WriteRegStr SHCTX "${VERB_KEY}" "Icon" "$INSTDIR\vireclat.exe,0"
  WriteRegStr SHCTX "${VERB_KEY}\command" "" '"$INSTDIR\vireclat.exe" "%1"'
  ; "Ouvrir avec" lists the program for .cfg files, without making it their default.
  WriteRegStr SHCTX "${APP_KEY}" "FriendlyAppName" "Vireclat"
  WriteRegStr SHCTX "${APP_KEY}\SupportedTypes" ".cfg" ""
  WriteRegStr SHCTX "${APP_KEY}\shell\open\command" "" '"$INSTDIR\vireclat.exe" "%1"'

  ; "Programmes et fonctionnalités".
  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayName" "Vireclat"
  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\vireclat.exe,0"
  WriteRegStr SHCTX "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINST_KEY}" "EstimatedSize" $0

  !insertmacro VIRECLAT_ASSOCIATIONS_CHANGED
SectionEnd

Function un.onInit
  ; The uninstaller removes the installation it sits in: MultiUser picks a mode from the registry (and
  ; /AllUsers or /CurrentUser), and with both installed it must be the one whose key names this folder.
  StrCpy $R9 $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  StrCpy $INSTDIR $R9
  ReadRegStr $0 HKCU "${UNINST_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINST_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${ElseIf} $1 == $INSTDIR
    Call un.MultiUser.InstallMode.AllUsers
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro VIRECLAT_FILES VIRECLAT_DELETE_FILE
  Delete "$INSTDIR\LISEZMOI.txt"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Not /r: files the user put there stay, and so does the folder holding them.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Vireclat.lnk"

  DeleteRegKey SHCTX "${VERB_KEY}"
  DeleteRegKey SHCTX "${APP_KEY}"
  DeleteRegKey SHCTX "${UNINST_KEY}"
  ; The verb's parents, when nothing else is in them (/ifempty: no subkey, no value); the keys above them
  ; are Windows' own.
  DeleteRegKey /ifempty SHCTX "Software\Classes\SystemFileAssociations\.cfg\shell"
  DeleteRegKey /ifempty SHCTX "Software\Classes\SystemFileAssociations\.cfg"

  ; The settings are the user's: asked, and kept by a silent uninstall (/SD).
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
    "Effacer aussi vos réglages de Vireclat (fichiers récents, dernier dossier, place de la fenêtre, langue) ?" \
    /SD IDNO IDNO garder
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  garder:

  !insertmacro VIRECLAT_ASSOCIATIONS_CHANGED
SectionEnd
