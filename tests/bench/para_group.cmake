# Opening the group parameter dialog of group 00 (five pages built from their
# tables) under the X display of the test command.
if(TARGET q730_pages_ui)
    ferrowen_add_benchmark(bench_para_group
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_para_group.cpp
        LIBS q730_pages_ui)
    add_dependencies(bench_para_group q730_configurator)
endif()
