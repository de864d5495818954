# What proving the reads before a write costs a Q730 Write all and an R640
# Write, through a line paced at 19200 baud.
if(TARGET drivesim)
    ferrowen_add_benchmark(bench_write_proof
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_write_proof.cpp
        LIBS q730_link r640_link r640_document r640_shell drivesim_factory test_drive_sim_loader)
endif()
