# The R640 pages: a single-row write against the simulated drive (TCP
# loopback, pseudo terminal) and the group dialog's opening under X.
if(TARGET drivesim AND TARGET r640_pages)
    ferrowen_add_benchmark(bench_r640_pages
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r640_pages.cpp
        LIBS r640_pages drivesim)
endif()
if(TARGET r640_pages_ui)
    ferrowen_add_benchmark(bench_r640_para_group
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r640_para_group.cpp
        LIBS r640_pages_ui)
endif()
