# Shared by ./run and ./test, which source it from the project's root.

# The locks that an install of packages holds while it runs: dpkg's, and apt's over its lists and downloads.
package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# held_package_lock: names the first lock of NV_PACKAGE_LOCKS (default package_locks) that a process holds, and that
# process; fails when none is held. It reads the kernel's table of locks, which names a lock by its file's device
# and inode: that works for any user, while the holder's open files are the holder's and root's to see.
held_package_lock() {
    local lock major minor inode pid
    for lock in ${NV_PACKAGE_LOCKS:-${package_locks[*]}}; do
        read -r major minor inode < <(stat -c '%Hd %Ld %i' "$lock" 2>/dev/null) || continue
        pid=$(awk -v file="$(printf '%02x:%02x:%s' "$major" "$minor" "$inode")" \
            '$2 != "->" && $6 == file { print $5; exit }' /proc/locks)
        [ -n "$pid" ] || continue
        if [ "$pid" -gt 0 ] && [ -r "/proc/$pid/comm" ]; then
            echo "$lock (held by $(cat "/proc/$pid/comm"), process $pid)"
        else
            echo "$lock"
        fi
        return 0
    done
    return 1
}

# wait_for_package_locks: returns once no other install holds a lock of the package manager. Another install on a
# new machine (the system's own updates, a second terminal) is common, and apt-get fails at once when it meets one.
wait_for_package_locks() {
    local held said=
    while held=$(held_package_lock); do
        [ -n "$said" ] || echo "Waiting for another install of packages to finish: $held" >&2
        said=1
        sleep 1
    done
    [ -z "$said" ] || echo "The other install has finished." >&2
}

# apt_get ARGUMENTS...: runs apt-get as root after any install that is running already. apt-get also waits, saying
# so, for a lock taken between the check and its own start.
apt_get() {
    local as_root=()
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    wait_for_package_locks
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=3600 "$@"
}

# install_packages [PACKAGE...]: installs those of the packages (by default those of packages.txt) that this machine
# lacks, through apt_get; with those they recommend when install_recommended is set.
install_packages() {
    local package wanted missing=() options=(-y -qq)
    [ -n "${install_recommended:-}" ] || options+=(--no-install-recommends)
    # shellcheck disable=SC2207 # a name to a word
    if [ $# -gt 0 ]; then wanted=("$@"); else wanted=($(grep -v '^#' packages.txt)); fi
    for package in "${wanted[@]}"; do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install "${options[@]}" "${missing[@]}"
}

# build PRESET [TARGET]
build() {
    cmake --preset "$1" --log-level=WARNING
    cmake --build --preset "$1" --parallel "$(nproc)" ${2:+--target "$2"}
}

# start_test_server [--tcp] [--keep FOLDER]
# Starts a private, throwaway PostgreSQL cluster for the tests: a fresh folder, reachable only through a socket in
# that folder, stopped and removed when the calling script ends. It exports the PG variables that libpq reads, and
# NV_SERVER_DATA for the tests that restart the server. PostgreSQL refuses to run as root, so root runs it as the
# system user that the postgresql package makes. With --tcp it listens on 127.0.0.1 instead, at a port that no one
# else holds, for test programs that cannot reach a Unix socket; it trusts that address alone. With --keep the
# cluster lives in FOLDER, made there at the first start and only stopped at the end, so that what was loaded into it
# stays for the next start: the bench keeps its office of a million customers so, 18 GB that take long to load.
start_test_server() {
    local bin as=() listen tcp= kept=
    while [ $# -gt 0 ]; do
        case "$1" in
        --tcp) tcp=1 ;;
        --keep) kept=$(realpath -m "$2") && shift ;;
        esac
        shift
    done
    bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
    if [ -n "$kept" ]; then
        mkdir -p "$kept"
        NV_SERVER_FOLDER=$kept
        NV_SERVER_KEPT=1
    else
        NV_SERVER_FOLDER=$(mktemp -d -t norvane-server-XXXXXX)
        NV_SERVER_KEPT=
    fi
    if [ "$(id -u)" = 0 ]; then
        chown postgres: "$NV_SERVER_FOLDER"
        as=(runuser -u postgres --)
        export PGUSER=postgres
    else
        export PGUSER="$(id -un)"
    fi
    trap stop_test_server EXIT
    if [ ! -f "$NV_SERVER_FOLDER/data/PG_VERSION" ]; then
        "${as[@]}" "$bin/initdb" -D "$NV_SERVER_FOLDER/data" -U "$PGUSER" -A trust -E UTF8 --locale=C >/dev/null
    fi
    if [ -n "$tcp" ]; then
        printf 'local all all trust\nhost all all 127.0.0.1/32 trust\n' >"$NV_SERVER_FOLDER/data/pg_hba.conf"
        PGPORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
        listen="-c listen_addresses=127.0.0.1 -p $PGPORT"
        export PGHOST=127.0.0.1 PGPORT
    else
        listen="-c listen_addresses=''"
        export PGHOST="$NV_SERVER_FOLDER"
    fi
    # Durability is the server's own concern and is not what the tests test; without it they run much quicker.
    "${as[@]}" "$bin/pg_ctl" -D "$NV_SERVER_FOLDER/data" -l "$NV_SERVER_FOLDER/log" -w -s start \
        -o "$listen -k $NV_SERVER_FOLDER -c max_connections=400 -c fsync=off -c full_page_writes=off"
    export PGDATABASE=postgres NV_SERVER_DATA="$NV_SERVER_FOLDER/data"
    export NV_SERVER_CONTROL="${as[*]} $bin/pg_ctl"
}

stop_test_server() {
    [ -n "${NV_SERVER_FOLDER:-}" ] || return 0
    if [ -n "${NV_SERVER_KEPT:-}" ]; then
        # What it holds must outlast it, so it is stopped as a server is, with everything written.
        ${NV_SERVER_CONTROL} -D "$NV_SERVER_DATA" -m fast -s stop || true
    else
        ${NV_SERVER_CONTROL} -D "$NV_SERVER_DATA" -m immediate -s stop || true
        rm -rf "$NV_SERVER_FOLDER"
    fi
    NV_SERVER_FOLDER=
}
