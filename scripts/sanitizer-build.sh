# Sourced by sanitize.sh and fuzz.sh: configures the one build of the headless
# code with clang, AddressSanitizer and UndefinedBehaviorSanitizer that serves
# both, so that the code is compiled with the sanitizers once. It holds the
# unit and integration tests and the libFuzzer targets; the coverage
# instrumentation that libFuzzer needs is on the code under test alone.
# Prints the build folder. The sanitizers' reports name files and lines: line
# tables are all they need, and compile a sixth faster than full debug
# information.
configure_sanitizer_build() {
    local root=$1
    local build=${FERROWEN_SANITIZE_BUILD_DIR:-$root/build-sanitize}
    local optimize="-O2 -gline-tables-only -DNDEBUG"
    # FERROWEN_FUZZ adds libFuzzer's coverage instrumentation to the code
    # under test.
    local flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DFERROWEN_GUI=OFF -DFERROWEN_BENCH=OFF -DFERROWEN_FUZZ=ON -DFERROWEN_FUZZ_SECONDS="${FUZZ_SECONDS:-60}" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="$optimize" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimize" \
        > "$build.configure.log" 2>&1 ||
        { cat "$build.configure.log" >&2; return 1; }
    echo "$build"
}
