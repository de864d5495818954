# Reads through a line paced at the speed of a serial line: the read watch's
# closing request against a read's exchanges at 19200 baud, a Q730 read-all
# against a silent drive, and a read-all with a noise byte behind every reply
# against the same on a clean line.
if(TARGET drivesim)
    foreach(_bench bench_read_watch bench_noisy_line)
        ferrowen_add_benchmark(${_bench}
            SOURCES ${CMAKE_CURRENT_LIST_DIR}/${_bench}.cpp
            LIBS q730_link r640_link r640_document drivesim_factory test_drive_sim_loader)
    endforeach()
endif()
