# The longest wait of the R640 program's window thread during Read and Write,
# run in the real program against a slow or silent drive. Starts an X server
# of its own.
if(TARGET r640_shell_ui AND TARGET drivesim AND FERROWEN_GUI)
    ferrowen_add_benchmark(bench_r640_command_wait
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r640_command_wait.cpp
        LIBS r640_shell_ui drivesim test_r640_session test_scripted_dialogs PkgConfig::GUI_USER_GLIB)
    target_include_directories(bench_r640_command_wait PRIVATE ${PROJECT_SOURCE_DIR}/tests/r640/shell/gui)
    add_dependencies(bench_r640_command_wait r640_configurator)
endif()
