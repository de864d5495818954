# The trend chart: one sampling tick of each program against the simulated
# drive (TCP and a pseudo terminal) beside the bare exchanges it makes, and a full repaint of
# four curves at the widest window under the X server of the test run.
if(TARGET q730_monitor AND TARGET r640_monitor AND TARGET drivesim)
    ferrowen_add_benchmark(bench_trend_tick
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_trend_tick.cpp
        LIBS q730_monitor r640_monitor drivesim)
endif()
if(TARGET shared_trend_ui)
    ferrowen_add_benchmark(bench_trend_paint
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_trend_paint.cpp
        LIBS shared_trend_ui)
endif()
