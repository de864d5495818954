# The read watch's closing request against a read's exchanges, through a line
# paced at 19200 baud; a Q730 read-all against a silent drive.
if(TARGET drivesim)
    ferrowen_add_benchmark(bench_read_watch
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_read_watch.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/drive_sim_loader.cpp
        LIBS q730_link r640_link r640_document drivesim_factory)
endif()
