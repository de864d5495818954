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
