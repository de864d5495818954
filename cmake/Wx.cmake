# wx's compile and link settings as one target for every wx library and GUI
# test. The wx headers are system headers: their own warnings are not ours.
#
# ferrowen_wxbase is wxBase alone (no GUI), with its XML classes: the workbook
# reader below the programs stands on its zip and XML classes.

# An interface target of the wx components that find_package found last.
function(ferrowen_wx_target target)
    add_library(${target} INTERFACE)
    target_include_directories(${target} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
    target_compile_definitions(${target} INTERFACE ${wxWidgets_DEFINITIONS}
        $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
    target_compile_options(${target} INTERFACE ${wxWidgets_CXX_FLAGS})
    target_link_libraries(${target} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

find_package(wxWidgets REQUIRED COMPONENTS base xml)
ferrowen_wx_target(ferrowen_wxbase)

if(FERROWEN_GUI)
    find_package(wxWidgets REQUIRED COMPONENTS core base aui xrc html adv xml)
    ferrowen_wx_target(ferrowen_wx)
endif()
