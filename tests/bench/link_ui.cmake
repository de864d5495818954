# What the user waits for in the drive commands' windows: one step of the
# progress window during a transfer, and taking an auto-refresh pass into the
# project and the parameter list. Needs an X display (the test command runs
# under Xvfb); without one the benchmarks report an error and measure nothing.
if(TARGET q730_shell_ui)
    ferrowen_add_benchmark(bench_link_ui
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_link_ui.cpp
        LIBS q730_shell_ui)
endif()
