# Load and save of a full Q730 project (every group filled, a full ladder program).
ferrowen_add_benchmark(bench_project_file
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_project_file.cpp
    LIBS q730_document test_q730_project_fixture)
target_include_directories(bench_project_file PRIVATE ${PROJECT_SOURCE_DIR}/tests/q730/document)
