# The few kinds of things this project builds.

find_program(WIDL widl REQUIRED)
find_program(DLLTOOL x86_64-w64-mingw32-dlltool REQUIRED)
find_path(SYSTEM_IDL_DIR oaidl.idl PATHS /usr/include/wine/wine/windows REQUIRED)
find_path(SYSTEM_TLB_DIR stdole2.tlb PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows REQUIRED)

# add_layer(<name> SOURCES <file>... [USES <target>...]): the static library of one folder.
function(add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_library(${name} STATIC ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC project_options ${arg_USES})
    if(NOT name STREQUAL framework)
        target_precompile_headers(${name} REUSE_FROM framework)
    endif()
endfunction()

# compile_idl(<file> <output>): a header or a type library, by the extension of <output>.
function(compile_idl idl output)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${WIDL} --win64 -I ${SYSTEM_IDL_DIR} -L ${SYSTEM_TLB_DIR} -o ${output} ${idl}
        DEPENDS ${idl}
        VERBATIM)
endfunction()

# add_delay_import(<name> <module definition>): an import library that loads its DLL at the first call.
function(add_delay_import name definition)
    set(archive ${CMAKE_CURRENT_BINARY_DIR}/lib${name}.a)
    add_custom_command(
        OUTPUT ${archive}
        COMMAND ${DLLTOOL} --input-def ${definition} --output-delaylib ${archive}
        DEPENDS ${definition}
        VERBATIM)
    add_custom_target(${name}_archive DEPENDS ${archive})
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${archive})
    add_dependencies(${name} ${name}_archive)
endfunction()
