# The launcher's window under X: the real application in the test process on
# an X server of its own with a window manager, stub configurators in a
# temporary launcher tree, the simulated drive on a pseudo terminal; the
# dialogs opened from the window, worked through the X server.
find_package(X11 REQUIRED)
pkg_check_modules(LAUNCHER_GLIB REQUIRED IMPORTED_TARGET glib-2.0)
# A test program of the launcher's window: the launcher starts once in each.
function(launcher_add_gui_test name)
    ferrowen_add_gtest(${name}
        SOURCES
            ${ARGN}
        LIBS launcher_ui drivesim test_launcher_session test_x_server X11::X11 ferrowen_gui_user
             PkgConfig::LAUNCHER_GLIB
        LABELS gui launcher)
    target_include_directories(${name} PRIVATE
        ${PROJECT_SOURCE_DIR}/tests/q730/shell/gui ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE
        LAUNCHER_STUB_CONFIGURATOR="$<TARGET_FILE:launcher_stub_configurator>")
    add_dependencies(${name} launcher_stub_configurator)
endfunction()
launcher_add_gui_test(launcher_gui_tests gui/launcher_window_test.cpp gui/launcher_dialogs_test.cpp)
# The launcher started with settings files it cannot read.
launcher_add_gui_test(launcher_startup_gui_tests gui/launcher_startup_test.cpp)
# The windows a user opens from the launcher once more on a small screen,
# where each must lie whole.
add_test(NAME launcher_gui_tests.small_screen.LauncherDialogs COMMAND launcher_gui_tests
         --gtest_filter=LauncherDialogs.*)
set_tests_properties(launcher_gui_tests.small_screen.LauncherDialogs PROPERTIES
                     ENVIRONMENT FERROWEN_TEST_SCREEN=1024x768x24 LABELS "gui;launcher" TIMEOUT 240)
# The launcher closed with settings it cannot save: the window closes there.
launcher_add_gui_test(launcher_exit_gui_tests gui/launcher_exit_test.cpp)
