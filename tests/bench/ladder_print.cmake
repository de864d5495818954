# The page plans of the ladder printout for a full program.
if(TARGET q730_ladder_model)
    ferrowen_add_benchmark(bench_ladder_print
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ladder_print.cpp
        LIBS q730_ladder_model)
endif()
