# The parameter list: export and import of the whole list (headless), and the
# list control's painting, scrolling and refreshing under the X server of the
# test run.
ferrowen_add_benchmark(bench_list_exchange
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_list_exchange.cpp
    LIBS q730_exchange test_q730_project_fixture)
target_include_directories(bench_list_exchange PRIVATE ${PROJECT_SOURCE_DIR}/tests/q730/document)

if(TARGET q730_shell_ui)
    ferrowen_add_benchmark(bench_list_paint
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_list_paint.cpp
        LIBS q730_shell_ui test_q730_project_fixture)
    target_include_directories(bench_list_paint PRIVATE ${PROJECT_SOURCE_DIR}/tests/q730/document)
endif()
