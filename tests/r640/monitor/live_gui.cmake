# The R640 live windows (monitor status, monitor control, keypad) shown as the
# user meets them from a test host under its own X server and window manager,
# over the simulated R640 on 127.0.0.1.
if(FERROWEN_GUI)
    find_package(X11 REQUIRED)
    ferrowen_add_gtest(r640_live_gui_tests
        SOURCES
            ${CMAKE_CURRENT_SOURCE_DIR}/gui/live_windows_test.cpp
        LIBS r640_monitor_ui r640_monitor r640_link shared_ui drivesim test_r640_drive test_r640_dialog_host
             test_x_server X11::X11 ferrowen_gui_user
        LABELS gui r640_monitor)
    target_include_directories(r640_live_gui_tests PRIVATE
        ${PROJECT_SOURCE_DIR}/tests/q730/shell/gui ${PROJECT_SOURCE_DIR}/tests/r640/link/gui
        ${PROJECT_SOURCE_DIR}/tests/r640/link)
endif()
