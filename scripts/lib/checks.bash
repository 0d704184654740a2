# shellcheck disable=SC2154  # program: set by common.bash, sourced first
# A harness for scripts that make many checks and report them all: each check passes or
# fails on its own, a failure does not stop the ones after it (but `abort`, after which
# nothing further can be checked), and `summary` lists what failed. Sourced after
# common.bash:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/../lib/checks.bash"
#
# Messages start with `program`, the script's name.

checks_passed=()
checks_failed=()
checks_notes=()
checks_started=$SECONDS

ok() {
    checks_passed+=("$1")
    echo "$program: ok: $1"
}

bad() {
    checks_failed+=("$1")
    echo "$program: FAILED: $1" >&2
}

# check <what> <command...>: the check passes when the command succeeds.
check() {
    local what=$1
    shift
    if "$@"; then ok "$what"; else bad "$what"; fi
}

# note <text>: a figure or fact for the summary.
note() {
    checks_notes+=("$1")
    echo "$program: $1"
}

# summary: the notes and the checks' outcome; returns 1 where a check failed.
summary() {
    echo
    echo "$program summary ($((SECONDS - checks_started)) s):"
    local line
    for line in "${checks_notes[@]}"; do
        echo "  $line"
    done
    echo "  ${#checks_passed[@]} checks passed, ${#checks_failed[@]} failed"
    for line in "${checks_failed[@]}"; do
        echo "  FAILED: $line"
    done
    [[ ${#checks_failed[@]} -eq 0 ]]
}

# abort <what>: a failure after which nothing further can be checked.
abort() {
    bad "$1"
    summary || true
    exit 1
}
