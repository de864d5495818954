# One PC scan of a full ladder program, against the 400 ms scan period.
if(TARGET q730_ladder_model)
    ferrowen_add_benchmark(bench_ladder_scan
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ladder_scan.cpp
        LIBS q730_ladder_model)
endif()
