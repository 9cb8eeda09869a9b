#!/usr/bin/env bash
# usage: package_lock_test.sh SETUP [TOOLCHAIN]
# install_packages of SETUP (scripts/setup.sh), or the Windows TOOLCHAIN's install of its packages, while another
# install holds a lock of the package manager: it says that it waits, and calls apt-get only once that install has
# ended, with a time to wait for a lock taken meanwhile.
set -euo pipefail
setup=$(realpath "$1")
toolchain=${2:+$(realpath "$2")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# Stand-ins: no package is installed yet, sudo runs its command, and apt-get notes each call and fails when the
# other install still runs.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
[ -e "$work/ended" ] || { echo "E: Could not get lock $work/lock" >&2; exit 100; }
echo "\$*" >>"$work/apt-get.log"
# The toolchain fetches its first source next, which ends it here.
case "\$*" in *source*) exit 1 ;; esac
EOF
chmod +x "$work/bin/"*
echo some-package >"$work/packages.txt"

# The other install: holds the lock as dpkg does, with fcntl, for two seconds, and notes that it has ended just before
# letting it go.
touch "$work/lock"
python3 -c '
import fcntl, pathlib, sys, time
with open(sys.argv[1], "w") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    pathlib.Path(sys.argv[2]).touch()
    time.sleep(2)
    pathlib.Path(sys.argv[3]).touch()' "$work/lock" "$work/taken" "$work/ended" &
while [ ! -e "$work/taken" ]; do sleep 0.05; done

# The toolchain finds the archive without its source entries, and adds them in a folder of the test's own.
mkdir -p "$work/apt/sources.list.d"
echo 'Types: deb' >"$work/apt/sources.list.d/debian.sources"

status=0
if [ -z "$toolchain" ]; then
    output=$(cd "$work" && PATH="$work/bin:$PATH" NV_PACKAGE_LOCKS="$work/lock" \
        bash -c '. "$1"; install_packages' install "$setup" 2>&1) || status=$?
else
    output=$(PATH="$work/bin:$PATH" NV_PACKAGE_LOCKS="$work/lock" NV_APT_SOURCES="$work/apt" \
        "$toolchain" "$work" "$work/prefix" 2>&1) || status=$?
fi
wait

fail() {
    echo "$1" >&2
    echo "install_packages said:" >&2
    echo "$output" >&2
    exit 1
}
if [ -z "$toolchain" ]; then
    [ $status = 0 ] || fail "install_packages failed ($status)"
    installed=some-package
    calls=2
else
    grep -q "served no upstream tarball for zlib" <<<"$output" || fail "the toolchain did not go on to its sources"
    grep -q "^Types: deb-src" "$work/apt/sources.list.d/debian-src.sources" || fail "no source entries were added"
    installed=g++-mingw-w64-x86-64-posix
    calls=3
fi
grep -q "^Waiting for another install of packages to finish: $work/lock (held by python3, process [0-9]*)" \
    <<<"$output" || fail "the install did not say that it waits, and for what"
[ "$(grep -c 'DPkg::Lock::Timeout=' "$work/apt-get.log")" = $calls ] ||
    fail "apt-get was not called $calls times with a time to wait for a lock: $(cat "$work/apt-get.log")"
grep -q "install .*$installed" "$work/apt-get.log" || fail "the missing package was not installed"
echo "the install waited for the other install and then installed"
