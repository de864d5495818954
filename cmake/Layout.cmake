# The build writes a runnable tree under stage/: the launcher's folder holds one
# folder per configurator, named like its program file, with that program's data
# files and resource bundle beside it.
set(FERROWEN_STAGE_DIR "${CMAKE_BINARY_DIR}/stage")
set(FERROWEN_Q730_NAME "M7-H4100 Ferrowen")
set(FERROWEN_R640_NAME "M7-6300 Ferrowen")
set(FERROWEN_Q730_DIR "${FERROWEN_STAGE_DIR}/${FERROWEN_Q730_NAME}")
set(FERROWEN_R640_DIR "${FERROWEN_STAGE_DIR}/${FERROWEN_R640_NAME}")
set(FERROWEN_TOOLS_DIR "${CMAKE_BINARY_DIR}/bin")
set(FERROWEN_LAUNCHER_NAME "M7 Программа Ferrowen")
