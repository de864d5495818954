# Helpers of the install test scripts (sourced).

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Polls until the command succeeds, at most $1 tenths of a second.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
