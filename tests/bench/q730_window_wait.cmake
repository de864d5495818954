# The longest wait of the Q730 window thread during read-all and write-all
# with the drive silent or slow. Needs an X display (the test command runs
# under Xvfb).
if(TARGET q730_shell_ui AND TARGET drivesim)
    ferrowen_add_benchmark(bench_q730_window_wait
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_q730_window_wait.cpp
        LIBS q730_shell_ui drivesim drivesim_factory test_drive_sim_loader PkgConfig::GUI_USER_GLIB)
endif()
