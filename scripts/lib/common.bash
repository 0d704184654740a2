# What every bash script of the machinery shares. Sourced first thing:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.bash"
#
# It sets `set -euo pipefail`, `repo` (the project's top folder), `program` (the script's
# name, for its messages), `cache` (the folder of what outlives a run: TARVIMO_CACHE, else
# ${XDG_CACHE_HOME:-~/.cache}/tarvimo) and one set of traps that runs the cleanups registered
# with `at_exit` on every way out: a normal end, a failure, Ctrl-C, SIGTERM, SIGHUP.
# A script sets `usage_text` (its call, without any path) before it calls `usage`. It also
# exports PYTHONPATH (see python_path).
#
# What it offers, in the order below:
#
#   python_path <top>                     the Python module folders of a tree at <top>
#   say <text...>                         a message, named by the script, on stderr
#   indent                                its input, indented by four spaces
#   fail <text...>                        says the text and ends the script with status 1
#   usage                                 says how the script is called (usage_text), ends it
#   at_exit <command...>                  runs the command when the script ends, however
#   fact <name>                           a value of scripts/lib/facts
#   project_version                       the VERSION of project() in CMakeLists.txt
#   check_changelog_version <dir> <ver>   fails unless debian/changelog's newest entry is <ver>
#   refuse_uncommitted_changes <how>      fails where the work tree has uncommitted changes
#   debian_release <12|13|unstable|name>  the release's code name
#   need_packages <group...>              fails unless those install-deps groups are installed
#   as_root_of_roots <command...>         runs it as the owner of the Debian roots' files
#   in_root <seconds> <root> [--] <cmd>   runs the command as root in a Debian root, bounded
#   new_root <release> <dir> <log> [...]  makes <dir> a fresh root of <release>
#   dependency_names                      the package names of a control file's field (stdin)
#   stop_child <pid> [<signal>]           ends a child's process group, then reaps it
#   bounded_start [--signal S] <s> <cmd>  starts the command for at most <s> seconds
#   bounded_wait                          waits for the command of bounded_start
#   bounded [--signal S] <s> <cmd...>     runs the command for at most <s> seconds
#   timed_out <status>                    whether a status of `bounded` means time ran out
#   side_by_side <s> <logs> <name> <cmd>  runs commands at once, each with its log; -- apart
#   now_us, seconds_since <us>            a clock in microseconds, and seconds since a time
#   phase <name>, phase_done [<note>]     starts and ends a timed phase of the script
#   print_phases                          the time of every phase, at the end
#   start_xserver [<w>x<h>]               a virtual X server; sets `xserver_display`
#   wait_for_window <display> <title> <s> [<pid>]
#                                         waits until a window of that title shows; its id

set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=${program:-$(basename "$0")}
# shellcheck disable=SC2034  # for the scripts that source this
cache=${TARVIMO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvimo}
usage_text=${usage_text:-}

# python_path <top>: where the Python modules of the machinery (scripts/lib) and of the tests'
# shared cases and helpers are found, in a tree whose top folder is <top>. The one list of
# them: PYTHONPATH is set from it here, for every script of ours and what it starts.
python_path() {
    echo "$1/scripts/lib:$1/tests/cases:$1/tests/e2e"
}
PYTHONPATH=$(python_path "$repo")${PYTHONPATH:+:$PYTHONPATH}
export PYTHONPATH

say() {
    echo "$program: $*" >&2
}

# indent: its input, each line indented by four spaces.
indent() {
    sed 's/^/    /'
}

fail() {
    say "$*"
    exit 1
}

usage() {
    printf 'usage: %s\n' "$usage_text" >&2
    exit 2
}

# --- Cleanups, run in the reverse order of registration on every exit --------------------

cleanups=()

# at_exit <command...>: runs the command (as words, not evaluated) when the script ends.
at_exit() {
    local quoted
    printf -v quoted '%q ' "$@"
    cleanups+=("$quoted")
}

# shellcheck disable=SC2317  # run by the traps
run_cleanups() {
    local status=$? i
    trap - EXIT INT TERM HUP
    # First what runs now, so that no cleanup pulls files from under it.
    stop_bounded_child
    end_open_phase
    for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do
        eval "${cleanups[i]}" || true
    done
    exit "$status"
}
trap run_cleanups EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# --- Facts ---------------------------------------------------------------------------------

# fact <name>: a value of scripts/lib/facts.
fact() {
    local value
    value=$(sed -n "s/^$1=//p" "$repo/scripts/lib/facts")
    [[ -n $value ]] || fail "scripts/lib/facts has no '$1'"
    echo "$value"
}

# The project's version: the VERSION of project() in the top-level CMakeLists.txt.
project_version() {
    local folder=${1:-$repo} version
    version=$(sed -n 's/^project([^)]*VERSION \([0-9][0-9.]*\).*/\1/p' "$folder/CMakeLists.txt")
    [[ -n $version ]] || fail "no VERSION in the project() call of $folder/CMakeLists.txt"
    echo "$version"
}

# check_changelog_version <folder> <version>: fails unless the newest entry of the folder's
# debian/changelog is at <version>.
check_changelog_version() {
    local at
    at=$(dpkg-parsechangelog -l "$1/debian/changelog" -S Version) ||
        fail "cannot read $1/debian/changelog"
    [[ $at == "$2" ]] ||
        fail "debian/changelog is at $at, the project (CMakeLists.txt) at $2; make them agree"
}

# refuse_uncommitted_changes <how to build anyway>: fails where the work tree has changes or
# files that are not committed (ignored files aside), naming them.
refuse_uncommitted_changes() {
    local changes
    changes=$(git -C "$repo" status --porcelain)
    [[ -z $changes ]] && return 0
    say "the work tree has changes that are not committed:"
    indent <<<"$changes" >&2
    fail "commit them first${1:+, or build from the work tree for development with: $1}"
}

# sign_sha256sums <folder> <key>: signs <folder>/SHA256SUMS with the OpenPGP key <key> (an id
# or address gpg knows), as <folder>/SHA256SUMS.asc beside it.
sign_sha256sums() {
    gpg --batch --yes --local-user "$2" --armor --detach-sign --output "$1/SHA256SUMS.asc" \
        "$1/SHA256SUMS" || fail "signing $1/SHA256SUMS failed"
}

# debian_release <12|13|unstable|codename>: the release's code name.
debian_release() {
    case $1 in
        [0-9]* | unstable) fact "debian-$1" ;;
        *) [[ $1 =~ ^[a-z][a-z0-9-]*$ ]] || fail "not a Debian release: $1"; echo "$1" ;;
    esac
}

# need_packages <group...>: fails, naming what is missing and how to install it, unless the
# packages of those groups of scripts/setup/install-deps are installed.
need_packages() {
    "$repo/scripts/setup/install-deps" --check "$@" || exit 1
}

# as_root_of_roots <command...>: runs the command as the owner of the files of Debian roots
# (scripts/setup/debian-root): as it is for root; otherwise in a user namespace of its own,
# where this user is root and its subordinate ids are the roots' other users.
as_root_of_roots() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    else
        unshare --user --map-root-user --map-auto -- "$@"
    fi
}

# --- Debian roots ---------------------------------------------------------------------------

# The one tool that makes, enters and removes fresh Debian systems in a folder.
debian_root=$repo/scripts/setup/debian-root

# in_root <seconds> <root> [debian-root run option...] [--] <command...>: runs the command as
# root in <root> for at most <seconds>; the whole run, with all it started in the root, ends
# when the time runs out or this script is stopped. Returns the command's status (124 where
# it ran out of time).
in_root() {
    local seconds=$1
    shift
    bounded "$seconds" "$debian_root" run "$@"
}

# new_root <release> <dir> <log> [<packages>...]: makes <dir> a fresh root of <release> with
# those packages installed (names in one or more words, separated by blanks), its messages in
# <log> (shown where it fails); the root is removed when this script ends.
new_root() {
    local release=$1 dir=$2 log=$3
    shift 3
    at_exit "$debian_root" remove "$dir"
    "$debian_root" create ${1:+--packages "$*"} "$release" "$dir" >"$log" 2>&1 ||
        { cat "$log" >&2; fail "no fresh Debian $release root in $dir"; }
}

# dependency_names: reads a dependency field of a Debian control file (Depends,
# Build-Depends, ...) and prints the package names in it, one a line, without versions,
# architectures or ":any", the first of alternatives only.
dependency_names() {
    tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/\[.*\]//; s/<.*>//; s/[[:space:]]//g; s/:any$//' |
        sed '/^$/d'
}

# --- Bounded child processes ---------------------------------------------------------------

# The command running under `bounded` now, if any: timeout, which leads a process group of
# its own, so that the whole group is ended with it.
bounded_child=
bounded_signal=TERM

stop_bounded_child() {
    [[ -n $bounded_child ]] || return 0
    local pid=$bounded_child
    bounded_child=
    stop_child "$pid" "$bounded_signal"
}

# stop_child <pid> [<signal>]: sends <signal> (default TERM) to the process group that <pid>
# leads, or to the process alone where it leads none; gives it up to 30 s to clean up after
# itself (a script's own traps), then SIGKILL; reaps the process.
stop_child() {
    local pid=$1 signal=${2:-TERM}
    kill -s "$signal" -- "-$pid" 2>/dev/null || kill -s "$signal" "$pid" 2>/dev/null || return 0
    for _ in $(seq 300); do
        kill -0 -- "-$pid" 2>/dev/null || kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# bounded_start [--signal <signal>] <seconds> <command...>: starts the command in the
# background for at most <seconds>, then sends it <signal> (default TERM) and SIGKILL 30 s
# later; `bounded_child` is its process id (timeout's, which leads a process group of its own,
# so that the whole group is ended with it). One at a time; it is stopped on exit.
bounded_start() {
    local signal=TERM
    if [[ $1 == --signal ]]; then
        signal=$2
        shift 2
    fi
    local seconds=$1
    shift
    timeout -s "$signal" -k 30 "$seconds" "$@" &
    bounded_child=$!
    bounded_signal=$signal
}

# bounded_wait: waits for the command of bounded_start; returns its status.
bounded_wait() {
    local status=0
    wait "$bounded_child" || status=$?
    bounded_child=
    return "$status"
}

# bounded [--signal <signal>] <seconds> <command...>: runs the command as bounded_start does
# and waits for it, so that a signal to this script ends it at once, with everything it
# started. Returns the command's status: 124 (or 137) where it ran out of time.
bounded() {
    bounded_start "$@"
    bounded_wait
}

# timed_out <status>: whether a status from `bounded` means the time ran out.
timed_out() {
    [[ $1 -eq 124 || $1 -eq 137 ]]
}

# side_by_side <seconds> <log folder> <name> <command...> [-- <name> <command...>]...: runs
# the commands at once, each for at most <seconds> in a process group of its own, with its
# output in <log folder>/<name>.log, and waits for them. The first that fails (or runs out of
# time) stops the others. Says how each ended; returns 0 where all succeeded, else 1, with
# `side_by_side_failed` the name of the first that failed.
side_by_side() {
    local seconds=$1 logs=$2 name pid status ended
    shift 2
    local -A name_of=()
    side_by_side_failed=
    while [[ $# -gt 0 ]]; do
        name=$1
        shift
        local words=()
        while [[ $# -gt 0 && $1 != -- ]]; do
            words+=("$1")
            shift
        done
        [[ $# -eq 0 ]] || shift
        # timeout leads a process group of its own, so that stopping it stops all it started.
        timeout -s TERM -k 30 "$seconds" "${words[@]}" >"$logs/$name.log" 2>&1 &
        name_of[$!]=$name
        at_exit stop_child "$!"
    done
    while [[ ${#name_of[@]} -gt 0 ]]; do
        status=0
        wait -n -p ended "${!name_of[@]}" || status=$?
        name=${name_of[$ended]}
        unset "name_of[$ended]"
        if [[ $status -eq 0 ]]; then
            say "$name passed"
            continue
        fi
        timed_out "$status" && say "$name did not end within $seconds s"
        say "$name FAILED (status $status)"
        [[ -n $side_by_side_failed ]] || side_by_side_failed=$name
        for pid in "${!name_of[@]}"; do
            say "stopping ${name_of[$pid]}"
            stop_child "$pid"
            unset "name_of[$pid]"
        done
    done
    [[ -z $side_by_side_failed ]]
}

# --- Phases and their times ----------------------------------------------------------------

phases=()  # "name<TAB>seconds" of each finished phase
phase_name=
phase_started=

now_us() {
    echo "${EPOCHREALTIME//[!0-9]/}"
}

# Seconds, to a tenth, since a time from now_us.
seconds_since() {
    local tenths=$((($(now_us) - $1) / 100000))
    echo "$((tenths / 10)).$((tenths % 10))"
}

phase() {
    phase_name=$1
    phase_started=$(now_us)
    say "--- $phase_name"
}

# Ends the phase; <note> (optional) is added to its name.
phase_done() {
    local took
    took=$(seconds_since "$phase_started")
    phases+=("$phase_name${1:-}"$'\t'"$took")
    phase_started=
    say "--- $phase_name${1:-} took $took s"
}

print_phases() {
    local entry
    say "time per phase:"
    for entry in "${phases[@]}"; do
        printf '%s:   %-52s %8s s\n' "$program" "${entry%%$'\t'*}" "${entry#*$'\t'}" >&2
    done
}

# A phase that is still running when the script ends is recorded as stopped.
end_open_phase() {
    [[ -z $phase_started ]] || phase_done " (stopped)"
}

# --- A virtual X server --------------------------------------------------------------------

# start_xserver [<width>x<height>]: starts Xvfb on a display number that it finds free itself
# (-displayfd), which clients reach through its socket in /tmp and through the abstract socket
# of the same name (so also from inside a Debian root of scripts/setup/debian-root, which has
# a /tmp of its own). Sets `xserver_display` (":<n>"); the server is stopped on exit.
start_xserver() {
    local screen=${1:-1280x1024} pipe number pid
    pipe=$(mktemp -u)
    mkfifo "$pipe"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$pipe" >/dev/null 2>&1 &
    pid=$!
    at_exit stop_child "$pid"
    read -r -t 30 number <"$pipe" || number=
    rm -f "$pipe"
    [[ -n $number ]] || fail "the virtual X server (Xvfb) did not start"
    # shellcheck disable=SC2034  # for the caller
    xserver_display=:$number
}

# wait_for_window <display> <title> <seconds> [<pid>]: waits until a top-level window of that
# title is mapped and viewable on the display, and prints its id. Fails after <seconds>, or
# as soon as the process <pid> (the program that should show it) has ended.
wait_for_window() {
    local display=$1 title=$2 seconds=$3 pid=${4:-} id deadline=$((SECONDS + $3))
    while ((SECONDS <= deadline)); do
        id=$(xwininfo -display "$display" -root -tree 2>/dev/null |
            awk -v title="\"$title\":" 'index($0, title) { print $1; exit }')
        if [[ -n $id ]] && xwininfo -display "$display" -id "$id" 2>/dev/null |
            grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
        if [[ -n $pid ]] && ! kill -0 "$pid" 2>/dev/null; then
            return 1
        fi
        sleep 0.2
    done
    return 1
}
