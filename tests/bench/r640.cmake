# Read-all and write-all of a second-family R640 project and the paced
# exchange, against the simulated drive over TCP loopback and a pseudo terminal.
if(TARGET drivesim)
    ferrowen_add_benchmark(bench_r640_transfer
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r640_transfer.cpp
        LIBS r640_link drivesim)
endif()
