# Read-all, write-all and an auto-refresh pass of a Q730 project against the
# simulated drive, over TCP loopback and over a pseudo terminal.
if(TARGET drivesim)
    ferrowen_add_benchmark(bench_transfer
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_transfer.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/drive_sim_loader.cpp
        LIBS q730_link drivesim_factory)
endif()
