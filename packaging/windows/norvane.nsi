; The installer of the Windows program. packaging/windows/build gives it VERSION, STAGE (the folder that holds the
; program with everything it needs, and beside it uninstall-files.nsh, which removes each of them) and OUTFILE.
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define NAME "Norvane"
!define TITLE "翠嶺ERP管理系統"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

Name "${TITLE}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "Software\${NAME}" "InstallDir"
BrandingText "${TITLE} ${VERSION}"

!include "x64.nsh"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "Install"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The program runs in the office's working folder, which the clerk's documents hold.
    SetShellVarContext current
    CreateDirectory "$DOCUMENTS\${NAME}"
    SetOutPath "$DOCUMENTS\${NAME}"
    SetShellVarContext all
    CreateDirectory "$SMPROGRAMS\${TITLE}"
    CreateShortcut "$SMPROGRAMS\${TITLE}\${TITLE}.lnk" "$INSTDIR\nverp_qz.exe" "" "$INSTDIR\nverp_qz.exe" 0
    CreateShortcut "$SMPROGRAMS\${TITLE}\解除安裝.lnk" "$INSTDIR\uninstall.exe"

    WriteRegStr HKLM "Software\${NAME}" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\nverp_qz.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${TITLE}\${TITLE}.lnk"
    Delete "$SMPROGRAMS\${TITLE}\解除安裝.lnk"
    RMDir "$SMPROGRAMS\${TITLE}"
    ; Only what was installed goes: a folder chosen for the program may hold more.
    !include "${STAGE}/../uninstall-files.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\${NAME}"
    ; The working folder holds the office's data and stays, unless nothing was ever put in it.
    SetShellVarContext current
    RMDir "$DOCUMENTS\${NAME}"
SectionEnd
