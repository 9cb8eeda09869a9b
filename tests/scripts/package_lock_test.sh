#!/usr/bin/env bash
# usage: package_lock_test.sh SETUP
# install_packages of SETUP (scripts/setup.sh), while another install holds a lock of the package manager: it says
# that it waits, and calls apt-get only once that install has ended.
set -euo pipefail
setup=$(realpath "$1")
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

status=0
output=$(cd "$work" && PATH="$work/bin:$PATH" NV_PACKAGE_LOCKS="$work/lock" \
    bash -c '. "$1"; install_packages' install "$setup" 2>&1) || status=$?
wait

fail() {
    echo "$1" >&2
    echo "install_packages said:" >&2
    echo "$output" >&2
    exit 1
}
[ $status = 0 ] || fail "install_packages failed ($status)"
grep -q "^Waiting for another install of packages to finish: $work/lock (held by python3, process [0-9]*)" \
    <<<"$output" || fail "install_packages did not say that it waits, and for what"
[ "$(grep -c 'DPkg::Lock::Timeout=' "$work/apt-get.log")" = 2 ] ||
    fail "apt-get was not called twice with a time to wait for a lock: $(cat "$work/apt-get.log")"
grep -q 'install .*some-package' "$work/apt-get.log" || fail "the missing package was not installed"
echo "install_packages waited for the other install and then installed"
