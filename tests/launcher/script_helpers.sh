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

# Installs the build folder $1 into $2/prefix and sets `prefix` and `tree`
# (the installed suite's own folder); the install's output goes to
# $2/install.log.
install_suite() {
    prefix=$2/prefix
    cmake --install "$1" --prefix "$prefix" > "$2/install.log"
    tree=$prefix/lib/ferrowen
}
