# `cmake --install` writes the runnable tree of the build (stage/: the
# launcher, its bundle, and one folder per configurator that the build defines,
# each with its bundle and data files) under <prefix>/lib/ferrowen, links to
# the programs in <prefix>/bin, and the desktop entries, menu icons and the
# project file types under <prefix>/share. A configurator is installed, linked
# and given its desktop entry when the build wrote it into the stage tree, so
# the R640 program joins by being built there under its name.
set(FERROWEN_INSTALL_TREE "lib/ferrowen")
set(_desktop "${PROJECT_SOURCE_DIR}/resources/launcher/desktop")

install(DIRECTORY "${FERROWEN_STAGE_DIR}/" DESTINATION "${FERROWEN_INSTALL_TREE}" USE_SOURCE_PERMISSIONS)
install(FILES "${_desktop}/ferrowen-projects.xml" DESTINATION share/mime/packages)
install(CODE "
    set(FERROWEN_TREE \"${FERROWEN_INSTALL_TREE}\")
    set(FERROWEN_DESKTOP \"${_desktop}\")
    set(FERROWEN_Q730_ICON \"${PROJECT_SOURCE_DIR}/resources/q730/Uiskin/bitmaps/128-48.png\")
    set(FERROWEN_PROGRAMS
        \"${FERROWEN_LAUNCHER_NAME}|m7-ferrowen\"
        \"${FERROWEN_Q730_NAME}/${FERROWEN_Q730_NAME}|m7-h4100-ferrowen\"
        \"${FERROWEN_R640_NAME}/${FERROWEN_R640_NAME}|m7-6300-ferrowen\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallLinks.cmake\")")
