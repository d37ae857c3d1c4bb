; The Windows setup program: installs the program folder laid out by scripts/windows/build.sh
; for all users into Program Files, or for the one user into their own programs folder
; (%LOCALAPPDATA%\Programs), with a Start-menu shortcut, an entry under "Installed apps" and
; "Open with" for the media types the converter takes, each where that install's are: the
; machine's registry for all users, the user's for one. An administrator is asked which; a user
; who is not one installs for themself. /AllUsers or /CurrentUser choose on the command line
; (with /S, silently); the uninstall entry names the one it removes. The folder holds the console program
; orx-convert.exe beside the window's converter.exe; OrxInstallFiles and OrxRemoveFiles install
; and remove it with the rest, and it has no shortcut: it is run from a console. makensis is run by
; scripts/windows/package-setup.sh, which defines
;   VERSION  the program's version
;   DIST     the program folder to install
;   FILES    a generated include with the macros OrxInstallFiles and OrxRemoveFiles, naming
;            every file of DIST, so the uninstaller removes exactly what was installed
;   OUTFILE  the setup program to write
; A 64-bit setup for a 64-bit program: it sees the 64-bit Program Files and registry as they are.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "${FILES}"
; "Convert to" in Explorer's menu for every type the converter takes (OrxWriteExplorerVerbs,
; OrxRemoveExplorerVerbs), written by the converter's own table.
!include /CHARSET=UTF8 "explorer-verbs.nsh"  ; beside this script, where makensis works

!define PRODUCT "ORX Media Converter"
!define PUBLISHER "Orrendel"
!define WEBSITE "https://www.orrendel.com"
!define EXE "converter.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\OrxMediaConverter"
!define APP_KEY "Software\Classes\Applications\${EXE}"
; The ProgID named under each type's OpenWithProgids. It offers the converter in "Open with"; the
; type's own default value, which picks its default program, is never written.
!define PROGID "OrxMediaConverter.Media"
!define PROGID_KEY "Software\Classes\${PROGID}"

; For all users or for one: SHCTX below is SHCTX or HKCU, and the Start menu the common one or the
; user's, as the mode chosen sets them. A former install's mode and folder are offered again.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "UninstallString"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include "MultiUser.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
Icon "${DIST}/orrendel_logo.ico"
UninstallIcon "${DIST}/orrendel_logo.ico"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${DIST}/orrendel_logo.ico"
!define MUI_UNICON "${DIST}/orrendel_logo.ico"
!define MUI_ABORTWARNING
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The types offered "Open with" for; the same list the program accepts as input.
!macro OrxForEachType MACRO
    !insertmacro ${MACRO} ".mkv"
    !insertmacro ${MACRO} ".mp4"
    !insertmacro ${MACRO} ".mov"
    !insertmacro ${MACRO} ".avi"
    !insertmacro ${MACRO} ".flv"
    !insertmacro ${MACRO} ".mp3"
    !insertmacro ${MACRO} ".wav"
    !insertmacro ${MACRO} ".webm"
    !insertmacro ${MACRO} ".m4v"
    !insertmacro ${MACRO} ".wmv"
    !insertmacro ${MACRO} ".asf"
    !insertmacro ${MACRO} ".mpg"
    !insertmacro ${MACRO} ".mpeg"
    !insertmacro ${MACRO} ".vob"
    !insertmacro ${MACRO} ".ts"
    !insertmacro ${MACRO} ".m2ts"
    !insertmacro ${MACRO} ".mts"
    !insertmacro ${MACRO} ".3gp"
    !insertmacro ${MACRO} ".3g2"
    !insertmacro ${MACRO} ".ogv"
    !insertmacro ${MACRO} ".dv"
    !insertmacro ${MACRO} ".mxf"
    !insertmacro ${MACRO} ".f4v"
    !insertmacro ${MACRO} ".rm"
    !insertmacro ${MACRO} ".rmvb"
    !insertmacro ${MACRO} ".h264"
    !insertmacro ${MACRO} ".264"
    !insertmacro ${MACRO} ".h265"
    !insertmacro ${MACRO} ".265"
    !insertmacro ${MACRO} ".hevc"
    !insertmacro ${MACRO} ".m4a"
    !insertmacro ${MACRO} ".m4b"
    !insertmacro ${MACRO} ".aac"
    !insertmacro ${MACRO} ".flac"
    !insertmacro ${MACRO} ".ogg"
    !insertmacro ${MACRO} ".oga"
    !insertmacro ${MACRO} ".opus"
    !insertmacro ${MACRO} ".wma"
    !insertmacro ${MACRO} ".aif"
    !insertmacro ${MACRO} ".aiff"
    !insertmacro ${MACRO} ".aifc"
    !insertmacro ${MACRO} ".ape"
    !insertmacro ${MACRO} ".wv"
    !insertmacro ${MACRO} ".mpc"
    !insertmacro ${MACRO} ".mp2"
    !insertmacro ${MACRO} ".ac3"
    !insertmacro ${MACRO} ".eac3"
    !insertmacro ${MACRO} ".dts"
    !insertmacro ${MACRO} ".amr"
    !insertmacro ${MACRO} ".caf"
    !insertmacro ${MACRO} ".mka"
    !insertmacro ${MACRO} ".au"
    !insertmacro ${MACRO} ".w64"
    !insertmacro ${MACRO} ".tta"
    !insertmacro ${MACRO} ".spx"
!macroend

!macro OrxRegisterType TYPE
    WriteRegStr SHCTX "${APP_KEY}\SupportedTypes" "${TYPE}" ""
    WriteRegNone SHCTX "Software\Classes\${TYPE}\OpenWithProgids" "${PROGID}"
!macroend

!macro OrxUnregisterType TYPE
    DeleteRegValue SHCTX "Software\Classes\${TYPE}\OpenWithProgids" "${PROGID}"
    ; The keys go only when nothing else is left in them: another program's association stays.
    DeleteRegKey /ifempty /ifnovalues SHCTX "Software\Classes\${TYPE}\OpenWithProgids"
    DeleteRegKey /ifempty /ifnovalues SHCTX "Software\Classes\${TYPE}"
!macroend

Function .onInit
    ; The mode sets the folder for its kind of install; a folder given with /D= stays.
    StrCpy $0 $INSTDIR
    !insertmacro MULTIUSER_INIT
    ${If} $0 != ""
        StrCpy $INSTDIR $0
    ${EndIf}
FunctionEnd

Function un.onInit
    ; The registry of the mode named on the command line (or of the install there is); the files
    ; always of the folder this uninstaller is in, which the mode's record might not name.
    StrCpy $0 $INSTDIR
    !insertmacro MULTIUSER_UNINIT
    StrCpy $INSTDIR $0
FunctionEnd

Section "Install"
    !insertmacro OrxInstallFiles
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; The shortcut starts the program in its own folder, where it finds its resources.
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" \
        "$INSTDIR\orrendel_logo.ico" 0 SW_SHOWNORMAL "" "Convert audio and video files"

    ; "Open with": the application and the types it supports, and a ProgID under each type.
    WriteRegStr SHCTX "${APP_KEY}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr SHCTX "${APP_KEY}\DefaultIcon" "" "$INSTDIR\orrendel_logo.ico"
    WriteRegStr SHCTX "${APP_KEY}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
    WriteRegStr SHCTX "${PROGID_KEY}" "" "Media file"
    WriteRegStr SHCTX "${PROGID_KEY}" "FriendlyTypeName" "Media file"
    WriteRegStr SHCTX "${PROGID_KEY}\DefaultIcon" "" "$INSTDIR\orrendel_logo.ico"
    WriteRegStr SHCTX "${PROGID_KEY}\shell\open" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr SHCTX "${PROGID_KEY}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
    !insertmacro OrxForEachType OrxRegisterType
    ; "Convert to", where the rest goes.
    !insertmacro OrxWriteExplorerVerbs

    ; The entry under "Installed apps".
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${WEBSITE}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
        '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"

    ; Explorer picks up the new "Open with" entries.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    ; Exactly what the setup wrote: its files one by one, then each folder only if it is empty,
    ; so that anything a user put into the program's folder stays, and the folder with it.
    !insertmacro OrxRemoveFiles
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"

    Delete "$SMPROGRAMS\${PRODUCT}.lnk"

    !insertmacro OrxForEachType OrxUnregisterType
    !insertmacro OrxRemoveExplorerVerbs
    DeleteRegKey SHCTX "${APP_KEY}"
    DeleteRegKey SHCTX "${PROGID_KEY}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"

    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
