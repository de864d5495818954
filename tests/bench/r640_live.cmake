# The R640 live windows: each poll tick against the same exchanges sent bare,
# over TCP on 127.0.0.1 and over a pseudo terminal (the paced pauses left
# out of both), and the repaint of a panel and of the keypad picture.
if(TARGET r640_monitor AND TARGET drivesim)
    ferrowen_add_benchmark(bench_r640_live_ticks
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r640_live_ticks.cpp
        LIBS r640_monitor drivesim)
endif()
if(TARGET r640_monitor_ui)
    ferrowen_add_benchmark(bench_r640_live_paint
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r640_live_paint.cpp
        LIBS r640_monitor_ui)
endif()
