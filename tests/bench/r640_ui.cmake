# The R640 program's windows as the user waits for them: a progress step of
# Read, a full repaint of the parameter list, a delivered auto-refresh pass and
# auto-refresh turned off mid-pass on a 9600 baud line (the simulated drive).
# Needs an X display (the test command runs under Xvfb); without one the
# benchmarks report an error and measure nothing.
if(TARGET r640_shell_ui)
    ferrowen_add_benchmark(bench_r640_ui
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r640_ui.cpp
        LIBS r640_shell_ui drivesim)
endif()
