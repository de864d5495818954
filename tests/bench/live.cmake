# The live drive windows: each poll tick against the same exchanges sent bare,
# over TCP on 127.0.0.1 and over a pseudo terminal, and the repaint of a lamp
# panel and of the keypad under the X server of the test run.
if(TARGET q730_monitor AND TARGET drivesim)
    ferrowen_add_benchmark(bench_live_ticks
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_live_ticks.cpp
        LIBS q730_monitor drivesim)
endif()
if(TARGET q730_monitor_ui)
    ferrowen_add_benchmark(bench_live_paint
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_live_paint.cpp
        LIBS q730_monitor_ui)
endif()
