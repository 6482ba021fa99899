; The Windows installer, in German: welcome, licence, folder, progress and a last page
; that offers to start the app. The app and zirod-render.exe go under Program Files
; with a Start-menu entry and the factory presets beside them, the VST3 bundle (with its
; folder icon) into the common VST3 folder where every Windows DAW looks, the .vstpreset
; files into the VST3 presets folder for all users; an uninstaller takes all of it away
; again. It will not install over a program that is still running: it asks to close it,
; and a silent installation fails instead (exit status 2).
; makensis -DSTAGE=<staged files> -DVERSION=<x.y.z> -DWEBSITE=<url> -DOUTFILE=<setup.exe> -DICON=<.ico>
;          -DPRESETS_LIST=<the uninstaller's preset lines> YonsZirod.nsi
; a 64-bit installer for 64-bit programs (it will not even start on 32-bit Windows)
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
ManifestDPIAwareness "PerMonitorV2,System"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Yon's Zirod"
!define COMPANY "Tarn Zaze"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\YonsZirod"
!define VST3_DIR "$COMMONFILES64\VST3"
!define BUNDLE "${VST3_DIR}\${PRODUCT}.vst3"
!define PLUGIN_MODULE "${BUNDLE}\Contents\x86_64-win\${PRODUCT}.vst3"
; the VST3 presets folder for all users ($APPDATA is C:\ProgramData in the all-users context)
!define VST3_PRESETS_DIR "$APPDATA\VST3 Presets\${COMPANY}\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${COMPANY}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; the GPL asks nothing to be accepted: the licence page informs and goes on with "Weiter"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(^NameDA) ist freie Software: Sie dürfen es unter den Bedingungen der GNU General Public License, Version 3 oder neuer, weitergeben und verändern. THIRD-PARTY.txt im Programmordner nennt, was es enthält."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartTheApp

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; the installer's (and uninstaller's) own version information, in German
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_GERMAN} "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "${PRODUCT} – Installation"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "© ${COMPANY}. Freie Software unter der GNU GPL, Version 3 oder neuer."

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

; The app or the plugin in use cannot be replaced: Windows refuses to open a running
; program or a loaded module for writing. Ask until it is closed; silently, give up.
!macro WaitUntilClosed FILE WHAT
    ${Do}
        ${IfNot} ${FileExists} "${FILE}"
            ${Break}
        ${EndIf}
        ClearErrors
        FileOpen $0 "${FILE}" a
        ${IfNot} ${Errors}
            FileClose $0
            ${Break}
        ${EndIf}
        ${If} ${Silent}
            SetErrorLevel 2
            Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${WHAT}$\r$\n$\r$\nBitte schließen Sie es und klicken Sie auf „Wiederholen“." IDRETRY +2
        Quit
    ${Loop}
!macroend

Section "Install"
    !insertmacro WaitUntilClosed "$INSTDIR\${PRODUCT}.exe" "${PRODUCT} läuft noch und kann nicht ersetzt werden."
    !insertmacro WaitUntilClosed "$INSTDIR\zirod-render.exe" "zirod-render.exe läuft noch und kann nicht ersetzt werden."
    !insertmacro WaitUntilClosed "${PLUGIN_MODULE}" "Das VST3-Plugin ist in einer DAW geladen und kann nicht ersetzt werden. Schließen Sie die DAW."

    SetOutPath "$INSTDIR"
    File "${STAGE}\${PRODUCT}.exe"
    File "${STAGE}\zirod-render.exe"
    File "${STAGE}\LICENSE.txt"
    File "${STAGE}\THIRD-PARTY.txt"
    ; an older version's typeface licence: THIRD-PARTY.txt carries it now
    Delete "$INSTDIR\Lato-OFL.txt"
!if /FileExists "${STAGE}\Presets\*.*"
    ; the factory presets over those of an older version; a user's own beside them stay
    File /r "${STAGE}\Presets"
    SetOutPath "${VST3_PRESETS_DIR}"
    File /r "${STAGE}\VST3 Presets\*.*"
!endif

    ; the bundle is replaced whole, so no file of an older version stays inside it; its
    ; desktop.ini shows Plugin.ico as the folder's icon, which Explorer reads only from a
    ; system folder, with desktop.ini itself hidden
    RMDir /r "${BUNDLE}"
    SetOutPath "${VST3_DIR}"
    File /r "${STAGE}\VST3\${PRODUCT}.vst3"
    SetFileAttributes "${BUNDLE}\desktop.ini" HIDDEN|SYSTEM
    SetFileAttributes "${BUNDLE}" SYSTEM

    ; the entry starts the app in its own folder (the working folder is the output path)
    SetOutPath "$INSTDIR"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe" "" "$INSTDIR\${PRODUCT}.exe" 0

    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${WEBSITE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "HelpLink" "${WEBSITE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; the size "Apps & features" shows, in KiB: the program folder, the bundle, the presets
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    ${GetSize} "${BUNDLE}" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3
    ${GetSize} "${VST3_PRESETS_DIR}" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; started from the finish page: through Explorer, so that the app runs with the user's
; rights and not the installer's
Function StartTheApp
    Exec `"$WINDIR\explorer.exe" "$INSTDIR\${PRODUCT}.exe"`
FunctionEnd

Section "Uninstall"
    ; the standalone's settings (the saved state) stay: they belong to the user
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    SetFileAttributes "${BUNDLE}" NORMAL
    RMDir /r "${BUNDLE}"
    Delete "$INSTDIR\${PRODUCT}.exe"
    Delete "$INSTDIR\zirod-render.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\THIRD-PARTY.txt"
    ; the factory presets, file by file (scripts/windows-package.sh lists them)
    !include "${PRESETS_LIST}"
    RMDir "$APPDATA\VST3 Presets\${COMPANY}"
    RMDir "$APPDATA\VST3 Presets"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
