# Shared by the Windows scripts: a Wine prefix of the build's own, with the Windows libraries on its search path.

# windows_path PATH: where a Windows program under Wine sees PATH of this machine.
windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}

# start_wine PREFIX WINEPREFIX
start_wine() {
    local prefix=$1
    export WINEPREFIX WINEDEBUG=-all WINEARCH=win64
    WINEPREFIX=$(realpath -m "$2")
    # No browser or .NET runtime is installed, which would ask in a window.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    local runtime
    runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
    export WINEPATH="$(windows_path "$prefix/bin");$(windows_path "$runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
    # Wine passes no variable that starts with QT_; WINEQT_ becomes QT_ in the Windows program.
    export WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\wqy'
    # QRegularExpression keeps a JIT stack for each thread, which MinGW's runtime frees too late at the end of a
    # thread that is no QThread, and that crashes. The program matches in Qt's threads only; tests start their own.
    export WINEQT_ENABLE_REGEXP_JIT=0
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        mkdir -p "$WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        wineserver -w
    fi
    # A drive N: that Wine reports as a network drive, and a folder on drive C that is a link to it, as a junction or a
    # symbolic link to a share would be on Windows: the tests of network folders try both. Wine reads the kinds of its
    # drives as it starts, so it is stopped once they are set.
    mkdir -p "$WINEPREFIX/network-drive/office/data"
    ln -sfn ../network-drive "$WINEPREFIX/dosdevices/n:"
    ln -sfn ../network-drive "$WINEPREFIX/drive_c/link-to-network-drive"
    wine reg add 'HKLM\Software\Wine\Drives' /v n: /d network /f >/dev/null 2>&1 </dev/null || true
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    export NV_TEST_LINK_TO_NETWORK_DRIVE='C:\link-to-network-drive'
    # A server that stays makes each start of a program take half a second rather than three.
    wineserver -p >/dev/null 2>&1 </dev/null || true
    # Wine's own services start with the first program and outlive it: not with the caller's output.
    wine cmd /c exit >/dev/null 2>&1 </dev/null || true
    # So does Wine's desktop, which the first window of a program starts and which stays while any program runs: it
    # would hold that program's output open, and ctest would wait for that test to the end of the suite. It is
    # started here and kept by a program that waits for a line that never comes, until stop_wine or the caller's end.
    # Disowned, so that the caller's wait does not wait for it.
    tail -f /dev/null --pid=$$ 2>/dev/null | wine cmd /c pause >/dev/null 2>&1 &
    disown
    wine rundll32 user32.dll,GetDesktopWindow >/dev/null 2>&1 </dev/null || true
}

stop_wine() {
    wineserver -k 2>/dev/null || true
}
