# The R640 shell's Read and Write commands against the simulated drive over
# TCP loopback and a pseudo terminal, measured against their exchanges.
if(TARGET drivesim)
    ferrowen_add_benchmark(bench_r640_shell
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r640_shell.cpp
        LIBS r640_shell drivesim)
endif()
