# A full repaint of the ladder view (needs an X display; skipped without one).
if(TARGET q730_ladder_ui)
    ferrowen_add_benchmark(bench_ladder_paint
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ladder_paint.cpp
        LIBS q730_ladder_ui)
endif()
