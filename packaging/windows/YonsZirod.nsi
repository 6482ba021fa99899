; The Windows installer: the app and zirod-render.exe under Program Files with a
; Start-menu entry and the factory presets beside them, the VST3 bundle in the common VST3
; folder where every Windows DAW looks, the .vstpreset files in the VST3 presets folder
; for all users, and an uninstaller that takes all of it away again.
; makensis -DSTAGE=<staged files> -DVERSION=<x.y.z> -DOUTFILE=<setup.exe>
;          -DPRESETS_LIST=<the uninstaller's preset lines> YonsZirod.nsi
; a 64-bit installer for 64-bit programs (it will not even start on 32-bit Windows)
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define PRODUCT "Yon's Zirod"
!define COMPANY "Tarn Zaze"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\YonsZirod"
!define VST3_DIR "$COMMONFILES64\VST3"
; the VST3 presets folder for all users ($APPDATA is C:\ProgramData in the all-users context)
!define VST3_PRESETS_DIR "$APPDATA\VST3 Presets\${COMPANY}\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${COMPANY}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Install"
    SetOutPath "$INSTDIR"
    File "${STAGE}\${PRODUCT}.exe"
    File "${STAGE}\zirod-render.exe"
    File "${STAGE}\Lato-OFL.txt"
!if /FileExists "${STAGE}\Presets\*.*"
    ; the factory presets over those of an older version; a user's own beside them stay
    File /r "${STAGE}\Presets"
    SetOutPath "${VST3_PRESETS_DIR}"
    File /r "${STAGE}\VST3 Presets\*.*"
!endif

    ; the bundle is replaced whole, so no file of an older version stays inside it
    RMDir /r "${VST3_DIR}\${PRODUCT}.vst3"
    SetOutPath "${VST3_DIR}"
    File /r "${STAGE}\VST3\${PRODUCT}.vst3"

    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"

    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    ; the standalone's settings (the saved state) stay: they belong to the user
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    RMDir /r "${VST3_DIR}\${PRODUCT}.vst3"
    Delete "$INSTDIR\${PRODUCT}.exe"
    Delete "$INSTDIR\zirod-render.exe"
    Delete "$INSTDIR\Lato-OFL.txt"
    ; the factory presets, file by file (scripts/windows-package.sh lists them)
    !include "${PRESETS_LIST}"
    RMDir "$APPDATA\VST3 Presets\${COMPANY}"
    RMDir "$APPDATA\VST3 Presets"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
