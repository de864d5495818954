# The R640 graph monitor shown from a test host under its own X server with
# a window manager, against the simulated drive on 127.0.0.1.
if(FERROWEN_GUI)
    find_package(X11 REQUIRED)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(R640_GRAPH_GLIB REQUIRED IMPORTED_TARGET glib-2.0)
    ferrowen_add_gtest(r640_graph_gui_tests
        SOURCES
            gui/graph_monitor_test.cpp
            gui/graph_picture_test.cpp
        LIBS r640_monitor_ui r640_monitor drivesim test_r640_drive test_r640_dialog_host test_x_server X11::X11
             ferrowen_gui_user PkgConfig::R640_GRAPH_GLIB
        LABELS gui r640_monitor)
    target_include_directories(r640_graph_gui_tests PRIVATE
        ${PROJECT_SOURCE_DIR}/tests/r640/link
        ${PROJECT_SOURCE_DIR}/tests/r640/link/gui
        ${PROJECT_SOURCE_DIR}/tests/q730/shell/gui
        ${PROJECT_SOURCE_DIR}/tests/r640/shell/gui)
    target_compile_definitions(r640_graph_gui_tests PRIVATE FERROWEN_PYTHON="${FERROWEN_PYTHON}")
endif()
