; The installer of the Windows program. packaging/windows/build gives it VERSION (the program's own, "05.50.0090"),
; FILEVERSION (the same as four numbers), STAGE (the folder that holds the program with everything it needs, and
; beside it uninstall-files.nsh, which removes each of them) and OUTFILE.
;
; Besides the program's folder it asks for the office's working folder, where the Start-menu entry and the desktop
; shortcut start the program: a folder of this computer for a one-machine office, or the folder that the office's
; workstations share. A reinstall, after an uninstall too, offers the working folder of the last installation.
; Silently: norvane-setup.exe /S [/FOLDER=working folder] [/D=program folder, last].
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define NAME "Norvane"
!define TITLE "翠嶺ERP管理系統"
!define MAKER "翠嶺科技有限公司"
!define BACKUP_FOLDER "C:\NV_BACK"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

Name "${TITLE}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "Software\${NAME}" "InstallDir"
BrandingText "${TITLE} V${VERSION}"

VIProductVersion "${FILEVERSION}"
VIAddVersionKey /LANG=1028 "ProductName" "${TITLE}"
VIAddVersionKey /LANG=1028 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1028 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1028 "FileDescription" "${TITLE} 安裝程式"
VIAddVersionKey /LANG=1028 "CompanyName" "${MAKER}"
VIAddVersionKey /LANG=1028 "LegalCopyright" "${MAKER}"

Var WorkingFolder

!define MUI_ICON "${STAGE}\..\norvane.ico"
!define MUI_UNICON "${STAGE}\..\norvane.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_HEADER_TEXT "選擇工作目錄"
!define MUI_PAGE_HEADER_SUBTEXT "事務所的資料、設定與報表所在的資料夾。"
!define MUI_DIRECTORYPAGE_TEXT_TOP "程式從這個工作目錄啟動。只有這台電腦使用時,可用預設的資料夾;多台工作站共用一個事務所時,請選擇各工作站共用的資料夾(其設定指向資料庫伺服器)。"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "工作目錄"
!define MUI_DIRECTORYPAGE_VARIABLE $WorkingFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The clerk learns before anything goes that the office's data stays, and where.
!define MUI_UNCONFIRMPAGE_TEXT_TOP "將移除 ${TITLE} 的程式。事務所的資料不會刪除:工作目錄 $WorkingFolder 與備份資料夾 ${BACKUP_FOLDER} 會保留。"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "TradChinese"

Function .onInit
    SetRegView 64
    ; The folder given, else the one of an earlier installation, else one in the clerk's documents.
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/FOLDER=" $WorkingFolder
    ${If} ${Errors}
    ${OrIf} $WorkingFolder == ""
        ReadRegStr $WorkingFolder HKLM "Software\${NAME}" "WorkingFolder"
    ${EndIf}
    ${If} $WorkingFolder == ""
        SetShellVarContext current
        StrCpy $WorkingFolder "$DOCUMENTS\${NAME}"
        SetShellVarContext all
    ${EndIf}
FunctionEnd

Function un.onInit
    SetRegView 64
    ReadRegStr $WorkingFolder HKLM "Software\${NAME}" "WorkingFolder"
FunctionEnd

Section "!${TITLE}" Program
    SectionIn RO
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ClearErrors
    CreateDirectory "$WorkingFolder"
    ${IfNot} ${FileExists} "$WorkingFolder\*.*"
        MessageBox MB_ICONSTOP|MB_OK "無法建立工作目錄 $WorkingFolder,請確認該資料夾可以寫入。" /SD IDOK
        Abort "無法建立工作目錄 $WorkingFolder"
    ${EndIf}
    ; The shortcut starts the program in the working folder.
    SetOutPath "$WorkingFolder"
    CreateDirectory "$SMPROGRAMS\${TITLE}"
    CreateShortcut "$SMPROGRAMS\${TITLE}\${TITLE}.lnk" "$INSTDIR\nverp_qz.exe" "" "$INSTDIR\nverp_qz.exe" 0
    CreateShortcut "$SMPROGRAMS\${TITLE}\解除安裝.lnk" "$INSTDIR\uninstall.exe"

    WriteRegStr HKLM "Software\${NAME}" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "Software\${NAME}" "WorkingFolder" "$WorkingFolder"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\nverp_qz.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Ticked unless the clerk unticks it; a silent install makes it too.
Section "桌面捷徑" DesktopShortcut
    SetShellVarContext all
    SetOutPath "$WorkingFolder"
    CreateShortcut "$DESKTOP\${TITLE}.lnk" "$INSTDIR\nverp_qz.exe" "" "$INSTDIR\nverp_qz.exe" 0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${Program} "程式本身,以及開始功能表中的項目。"
    !insertmacro MUI_DESCRIPTION_TEXT ${DesktopShortcut} "在桌面放一個從工作目錄啟動程式的捷徑。"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
    SetShellVarContext all
    Delete "$DESKTOP\${TITLE}.lnk"
    Delete "$SMPROGRAMS\${TITLE}\${TITLE}.lnk"
    Delete "$SMPROGRAMS\${TITLE}\解除安裝.lnk"
    RMDir "$SMPROGRAMS\${TITLE}"
    ; Only what was installed goes: a folder chosen for the program may hold more.
    !include "${STAGE}/../uninstall-files.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ; The working folder is remembered for the next installation, which offers it again.
    DeleteRegValue HKLM "Software\${NAME}" "InstallDir"
    ; The working folder holds the office's data and stays, unless nothing was ever put in it; so do the backups.
    ${If} $WorkingFolder != ""
        RMDir "$WorkingFolder"
        DetailPrint "保留工作目錄 $WorkingFolder"
    ${EndIf}
    DetailPrint "保留備份資料夾 ${BACKUP_FOLDER}"
SectionEnd
