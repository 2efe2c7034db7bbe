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

# stop_wine: ends every session, and removes the spare prefixes, which are copies made for one run.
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
    remove_spare_prefixes
}

# remove_spare_prefixes: also those that a run left that was killed; their logs stay until the next run.
remove_spare_prefixes() {
    local spare
    for spare in "$WINEPREFIX"-[0-9]*; do
        [[ ! -d $spare ]] || rm -rf "$spare"
    done
}

# logged COMMAND...: runs the command; when it fails, says so in the log, which shows its output.
logged() {
    "$@" && return
    local status=$?
    echo "$* ended with status $status"
    return "$status"
}

# boot_prefix PREFIX DISPLAY [SETTING]...: with a server that stays and a prefix that has booted, a process
# starts in a tenth of a second. Each SETTING is four words, a key, a value name, a type and the data, that reg
# puts into the registry. A start that fails is tried once more, in a new session.
boot_prefix() {
    local prefix=$1 display=$2
    shift 2
    mkdir -p "$prefix"
    for _ in 1 2; do
        WINEPREFIX=$prefix DISPLAY=$display start_session "$@" </dev/null >>"$prefix.log" 2>&1 && return
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
        WINEPREFIX=$prefix wineserver -w
        echo "Starting again, in a new session." >>"$prefix.log"
    done
    fail "Wine did not start; see $prefix.log."
}

# start_session [SETTING]...: in $WINEPREFIX; see boot_prefix.
start_session() {
    logged wineserver -p && logged wine wineboot || return
    while (($#)); do
        logged wine reg add "$1" /v "$2" /t "$3" /d "$4" /f || return
        shift 4
    done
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

# start_wine [--visible]: boots the main prefix and opens its desktop; see boot_wine.
start_wine() {
    boot_wine "$@"
    open_desktops
}

# boot_wine [--visible]: boots the main prefix, on a virtual display unless the user is meant to see the windows.
# The crash dialog is switched off: nobody is there to close it.
boot_wine() {
    export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe=' LC_ALL=C.UTF-8
    wine_managed=N
    [[ ${1:-} != --visible ]] || wine_managed=Y

    # All that runs in a prefix shares one registry, and ends when its session does.
    exec {prefix_lock}>"$build/wine.lock"
    flock -n "$prefix_lock" || fail "Another script is using $WINEPREFIX."
    prefixes=("$WINEPREFIX")
    display_processes=()
    trap stop_wine EXIT
    remove_spare_prefixes
    rm -f "$WINEPREFIX"-[0-9]*.log

    # The virtual display has no window manager, for whose answers Wine would wait two seconds at a time.
    [[ $wine_managed == Y ]] || start_display DISPLAY
    export DISPLAY SPARE_DISPLAY=$DISPLAY
    rm -f "$WINEPREFIX.log"
    boot_prefix "$WINEPREFIX" "$DISPLAY" \
        'HKCU\Software\Wine\X11 Driver' Managed REG_SZ "$wine_managed" \
        'HKCU\Software\Wine\WineDbg' ShowCrashDialog REG_DWORD 0 \
        'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' Debugger REG_SZ ''
}

# add_spare_prefixes COUNT: before the desktops open, copies of the booted main prefix, $WINEPREFIX-1 to
# -COUNT. Each has a registry and a session of its own, so that tests can run side by side in them; they share a
# display of their own, so that their windows take no input meant for the main prefix. A copy shares the
# programs and libraries of Windows with the main prefix through hard links, as nothing writes those but an
# update of the main prefix, which happens as it boots, before there are copies; so a copy takes some 30 MB of
# its own, and starts in a second or two.
add_spare_prefixes() {
    (($1)) || return 0
    # The server writes the registry out when it ends; until then, the files may not even hold the boot's.
    wineserver -k || true
    wineserver -w
    [[ $wine_managed == Y ]] || start_display SPARE_DISPLAY
    local prefix
    for ((prefix = 1; prefix <= $1; ++prefix)); do
        copy_prefix "$WINEPREFIX" "$WINEPREFIX-$prefix" || fail "$WINEPREFIX could not be copied."
        prefixes+=("$WINEPREFIX-$prefix")
    done

    boot_prefix "$WINEPREFIX" "$DISPLAY" &
    for prefix in "${prefixes[@]:1}"; do
        boot_prefix "$prefix" "$SPARE_DISPLAY" &
    done
    wait_all
}

# copy_prefix FROM TO: copies the prefix but for the programs and libraries of Windows, which it then links.
copy_prefix() {
    local program
    local excluded=()
    for program in dll exe drv sys; do
        excluded+=(--exclude="./drive_c/windows/*.$program")
    done
    mkdir "$2" &&
        tar -C "$1" "${excluded[@]}" -cf - . | tar -C "$2" -xf - &&
        cp -al --no-clobber "$1/." "$2"
}

# open_desktops: one for each prefix.
open_desktops() {
    open_desktop "$WINEPREFIX" "$DISPLAY"
    local prefix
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
