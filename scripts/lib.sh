# What the scripts share: the packages, the build, and a Wine session that ends with the script.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
cd "$root" || exit

packages=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools cmake ninja-build python3 googletest libboost-dev
    wine wine64 wine64-tools libwine-dev xvfb xauth fonts-liberation fonts-wine clang-format clang-tidy
)
product_folders=(framework sdk util vault cad lists setup print addin)

fail() {
    echo "$*" >&2
    exit 2
}

# Each script keeps its usage in $usage, whose first line names it as it is typed, and reads all its arguments
# before it does any work: -h or --help prints the usage, and an argument that the script does not take ends it
# as a wrong call does. (scripts/layers, in Python, does the same.)
answer_help() {
    local argument
    for argument; do
        if [[ $argument == -h || $argument == --help ]]; then
            echo "${usage:?}"
            exit 0
        fi
    done
}

# refuse ARGUMENT
refuse() {
    fail "scripts/${0##*/} does not take $1; see scripts/${0##*/} --help."
}

install_packages() {
    local package missing=() as_root=()
    for package in "${packages[@]}"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    grep -qsx 'VERSION_CODENAME=bookworm' /etc/os-release ||
        fail "These packages, as Debian 12 names them, are needed: ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "${missing[@]}"
}

# build_targets [TARGET]...: everything when none is named.
build_targets() {
    [[ -f $build/build.ninja ]] || cmake -S "$root" -B "$build" -G Ninja --log-level=WARNING
    cmake --build "$build" --target "${@:-all}"
}

# build_quietly TARGET: shows the build's output only when it fails.
build_quietly() {
    local output
    echo "Building..." >&2
    output=$(build_targets "$1" 2>&1) || fail "$output"
}

# list_sources FOLDER...: the C++ files below those of the folders that exist.
list_sources() {
    local folder
    for folder in "$@"; do
        [[ ! -d $folder ]] || find "$folder" -name '*.cpp' -o -name '*.h'
    done
}

# start_display VARIABLE: a virtual display of its own, whose name goes into VARIABLE.
start_display() {
    local number pipe
    exec {pipe}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
    display_processes+=($!)
    read -r -u "$pipe" number || fail "The virtual display did not start."
    printf -v "$1" ':%s' "$number"
}

stop_wine() {
    local prefix
    for prefix in "${prefixes[@]}"; do
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
        WINEPREFIX=$prefix wineserver -w
        rm -f "$prefix.desktop"
    done
    local display
    for display in "${display_processes[@]}"; do
        kill "$display"
        wait "$display" 2>/dev/null || true
    done
}

# boot_prefix PREFIX DISPLAY MANAGED: with a server that stays and a prefix that has booted, a process starts in a
# tenth of a second. The crash dialog is switched off: nobody is there to close it.
boot_prefix() {
    mkdir -p "$1"
    {
        export WINEPREFIX=$1 DISPLAY=$2
        wineserver -p
        wine wineboot
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$3" /f
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f
    } </dev/null >"$1.log" 2>&1 || fail "Wine did not start; see $1.log."
}

# open_desktop PREFIX DISPLAY: the desktop closes a second after its last user, and shares the output of whichever
# program opens it again, whose reader then waits. So an idle shell opens it (rundll32 makes a window) and
# keeps it open, reading from a pipe that nobody writes to.
open_desktop() {
    local hold ready
    rm -f "$1.desktop"
    mkfifo "$1.desktop"
    exec {hold}<>"$1.desktop"
    exec {ready}< <(WINEPREFIX=$1 DISPLAY=$2 exec wine cmd /k 'rundll32 & echo ready' <"$1.desktop" 2>/dev/null)
    read -r -u "$ready" _ || fail "Wine's desktop did not open in $1."
}

# start_wine [--visible] [--spare N]: on a virtual display, unless the user is meant to see the windows. Each
# of the N spare prefixes $WINEPREFIX-1 to -N has a registry and a session of its own, so that tests can run
# side by side in them; they share a display of their own, so that their windows take no input meant for the
# main prefix.
start_wine() {
    export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe=' LC_ALL=C.UTF-8
    local managed=N spare=0 prefix
    while (($#)); do
        case $1 in
        --visible) managed=Y ;;
        --spare) spare=$2 && shift ;;
        esac
        shift
    done

    # All that runs in a prefix shares one registry, and ends when its session does.
    exec {prefix_lock}>"$build/wine.lock"
    flock -n "$prefix_lock" || fail "Another script is using $WINEPREFIX."
    prefixes=("$WINEPREFIX")
    for ((prefix = 1; prefix <= spare; ++prefix)); do
        prefixes+=("$WINEPREFIX-$prefix")
    done
    display_processes=()
    trap stop_wine EXIT

    # The virtual display has no window manager, for whose answers Wine would wait two seconds at a time.
    [[ $managed == Y ]] || start_display DISPLAY
    export DISPLAY SPARE_DISPLAY=$DISPLAY
    ((spare == 0)) || [[ $managed == Y ]] || start_display SPARE_DISPLAY
    boot_prefix "$WINEPREFIX" "$DISPLAY" "$managed" &
    for prefix in "${prefixes[@]:1}"; do
        boot_prefix "$prefix" "$SPARE_DISPLAY" "$managed" &
    done
    wait_all
    open_desktop "$WINEPREFIX" "$DISPLAY"
    for prefix in "${prefixes[@]:1}"; do
        open_desktop "$prefix" "$SPARE_DISPLAY"
    done
}

# wait_all: fails when one of the jobs of the script failed.
wait_all() {
    local job
    for job in $(jobs -p); do
        wait "$job" || exit
    done
}
