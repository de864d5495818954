# The longest wait of the R640 main window's thread while a linked station is
# silent and the watchdog falls due, while the read and write commands meet a
# silent or slow drive, and while Monitor Status polls a drive that falls
# silent. Needs an X display (the test command runs under Xvfb).
if(TARGET r640_shell_ui AND TARGET drivesim)
    ferrowen_add_benchmark(bench_r640_window_wait
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r640_window_wait.cpp
        LIBS r640_shell_ui drivesim PkgConfig::GUI_USER_GLIB)
endif()
