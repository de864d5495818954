# The longest wait of the Q730 program's window thread during its drive
# commands (Read all, the group dialog's transmit, Connect), run in the real
# program against a slow or silent drive. Starts an X server of its own.
if(TARGET q730_shell_ui AND TARGET drivesim AND FERROWEN_GUI)
    set(_gui ${PROJECT_SOURCE_DIR}/tests/q730/shell/gui)
    ferrowen_add_benchmark(bench_q730_command_wait
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_q730_command_wait.cpp
        LIBS q730_shell_ui drivesim drivesim_factory test_q730_gui_session test_q730_by_user test_scripted_dialogs
             test_drive_sim_loader PkgConfig::GUI_USER_GLIB)
    target_include_directories(bench_q730_command_wait PRIVATE ${_gui})
    add_dependencies(bench_q730_command_wait q730_configurator)
endif()
