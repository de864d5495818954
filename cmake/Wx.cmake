# wx's compile and link settings as one target for every wx library and GUI
# test. The wx headers are system headers: their own warnings are not ours.
#
# ferrowen_wxbase is wxBase alone (no GUI), with its XML classes: the workbook
# reader below the programs stands on its zip and XML classes.
find_package(wxWidgets REQUIRED COMPONENTS base xml)
add_library(ferrowen_wxbase INTERFACE)
target_include_directories(ferrowen_wxbase SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(ferrowen_wxbase INTERFACE ${wxWidgets_DEFINITIONS}
    $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
target_compile_options(ferrowen_wxbase INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(ferrowen_wxbase INTERFACE ${wxWidgets_LIBRARIES})

if(FERROWEN_GUI)
    find_package(wxWidgets REQUIRED COMPONENTS core base aui xrc html adv xml)
    add_library(ferrowen_wx INTERFACE)
    target_include_directories(ferrowen_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
    target_compile_definitions(ferrowen_wx INTERFACE ${wxWidgets_DEFINITIONS}
        $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
    target_compile_options(ferrowen_wx INTERFACE ${wxWidgets_CXX_FLAGS})
    target_link_libraries(ferrowen_wx INTERFACE ${wxWidgets_LIBRARIES})
endif()
