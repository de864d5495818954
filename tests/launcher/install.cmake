# The installed suite in a temporary prefix (tests/launcher/install_test.sh).
add_test(NAME launcher_install COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh ${PROJECT_BINARY_DIR})
set_tests_properties(launcher_install PROPERTIES LABELS "integration;launcher" TIMEOUT 180
    RESOURCE_LOCK x_display)
# The settings files of an installed suite whose tree cannot be written.
add_test(NAME launcher_install_settings
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_settings_test.sh ${PROJECT_BINARY_DIR})
set_tests_properties(launcher_install_settings PROPERTIES LABELS "integration;launcher;gui" TIMEOUT 180
    RESOURCE_LOCK x_display)
