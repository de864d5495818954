# The longest wait of the Q730 program's window thread during its drive
# commands (Read all, the group dialog's transmit, Connect), run in the real
# program against a slow or silent drive. Starts an X server of its own.
if(TARGET q730_shell_ui AND TARGET drivesim AND FERROWEN_GUI)
    set(_gui ${PROJECT_SOURCE_DIR}/tests/q730/shell/gui)
    ferrowen_add_benchmark(bench_q730_command_wait
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_q730_command_wait.cpp ${_gui}/gui_session.cpp ${_gui}/by_user.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/gui/scripted_dialogs.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/drive_sim_loader.cpp
        LIBS q730_shell_ui drivesim drivesim_factory PkgConfig::GUI_USER_GLIB)
    target_include_directories(bench_q730_command_wait PRIVATE ${_gui})
    target_compile_definitions(bench_q730_command_wait PRIVATE FERROWEN_BINARY_DIR="${PROJECT_BINARY_DIR}")
    add_dependencies(bench_q730_command_wait q730_configurator)
endif()
