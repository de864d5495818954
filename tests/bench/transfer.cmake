# Read-all, write-all and an auto-refresh pass of a Q730 project against the
# simulated drive, over TCP loopback and over a pseudo terminal.
if(TARGET drivesim)
    ferrowen_add_benchmark(bench_transfer
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_transfer.cpp
        LIBS q730_link drivesim_factory test_drive_sim_loader)
endif()
