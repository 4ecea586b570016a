# The forms' tables (forms/formspec.h): each folder names its Designer files with olk_forms(),
# which also gives them to the Qt windows where those are built; olk_form_tables() then makes the
# library olkforms, whose forms/formtables.h declares one forms::FormSpec per file, and the
# resource script forms/formtables.rc of their pictures, which a Windows program compiles in.

# The machine that builds runs the table writer: built here on Linux, and with the machine's own
# compiler, as a project of its own, when cross-building for Windows.
if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(olk_formtable_dir ${CMAKE_BINARY_DIR}/formtable-host)
    set(olk_formtable ${olk_formtable_dir}/formtable)
    ExternalProject_Add(formtable_host
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/formtable
        BINARY_DIR ${olk_formtable_dir}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
        BUILD_COMMAND ${CMAKE_COMMAND} --build ${olk_formtable_dir} --target formtable
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${olk_formtable})
    set(olk_formtable_target formtable_host)
else()
    add_subdirectory(${PROJECT_SOURCE_DIR}/tools/formtable ${CMAKE_BINARY_DIR}/tools/formtable)
    set(olk_formtable $<TARGET_FILE:formtable>)
    set(olk_formtable_target formtable)
endif()

function(olk_forms)
    foreach(file IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
        set_property(GLOBAL APPEND PROPERTY OLK_FORMS ${file})
    endforeach()
    if(OLK_WINDOWS)
        target_sources(olkgui PRIVATE ${ARGN})
    endif()
endfunction()

function(olk_form_tables)
    get_property(forms GLOBAL PROPERTY OLK_FORMS)
    set(out ${CMAKE_BINARY_DIR}/forms)
    add_custom_command(OUTPUT ${out}/formtables.h ${out}/formtables.cpp ${out}/formtables.rc
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${olk_formtable} ${out}/formtables.h ${out}/formtables.cpp ${out}/formtables.rc ${forms}
        DEPENDS ${olk_formtable_target} ${olk_formtable} ${forms}
        COMMENT "Writing the forms' tables"
        VERBATIM)
    add_library(olkforms STATIC ${out}/formtables.cpp)
    target_include_directories(olkforms PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
endfunction()
