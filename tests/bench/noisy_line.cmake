# A read-all through a paced line with a noise byte behind every reply,
# against the same read on a clean line.
if(TARGET drivesim)
    ferrowen_add_benchmark(bench_noisy_line
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_noisy_line.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/drive_sim_loader.cpp
        LIBS q730_link r640_link r640_document drivesim_factory)
endif()
