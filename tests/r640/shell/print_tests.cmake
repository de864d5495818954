# The parameter list's printout, spreadsheet exchange and model list, headless;
# openpyxl (through the Q730 exchange tests' helper) reads what we write and
# writes what we read.
ferrowen_add_gtest(r640_print_tests
    SOURCES
        ${CMAKE_CURRENT_SOURCE_DIR}/print_layout_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/exchange_list_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/model_select_test.cpp
    LIBS r640_shell
    LABELS unit)
target_compile_definitions(r640_print_tests PRIVATE FERROWEN_PYTHON="${FERROWEN_PYTHON}")

# The dialogs shown modally from the R640 test host under X, the shared status
# bar, modal opener dialog and message boxes, the window thread's events
# during waits on the line, and the printout on a PostScript printer, read
# back as PDF. A warning or critical message of the toolkit fails the test that
# caused it, as in the program's GUI tests.
if(FERROWEN_GUI)
    find_package(X11 REQUIRED)
    pkg_check_modules(PRINT_GLIB REQUIRED IMPORTED_TARGET glib-2.0)
    ferrowen_add_gtest(r640_print_gui_tests
        SOURCES
            ${CMAKE_CURRENT_SOURCE_DIR}/gui/print_dialogs_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/gui/print_frame_test.cpp
            ${PROJECT_SOURCE_DIR}/tests/shared/ui/gui/status_bar_test.cpp
            ${PROJECT_SOURCE_DIR}/tests/shared/ui/gui/modal_opener_test.cpp
            ${PROJECT_SOURCE_DIR}/tests/shared/ui/gui/message_boxes_test.cpp
            ${PROJECT_SOURCE_DIR}/tests/shared/ui/gui/line_wait_events_test.cpp
        LIBS r640_shell_ui r640_shell shared_ui test_r640_dialog_host test_x_server X11::X11 ferrowen_gui_user
             PkgConfig::PRINT_GLIB
        LABELS gui)
    target_include_directories(r640_print_gui_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/r640/link/gui
                                                           ${PROJECT_SOURCE_DIR}/tests/q730/shell/gui)
    # The message boxes of every program once more on a small screen.
    add_test(NAME r640_print_gui_tests.small_screen.MessageBoxes COMMAND r640_print_gui_tests
             --gtest_filter=Programs/MessageBoxes.*:CommandMessages.*)
    set_tests_properties(r640_print_gui_tests.small_screen.MessageBoxes PROPERTIES
                         ENVIRONMENT FERROWEN_TEST_SCREEN=1024x768x24 LABELS gui TIMEOUT 240)
endif()
