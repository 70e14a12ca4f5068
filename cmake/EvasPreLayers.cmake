# The layers of the program: one library per folder of src/ (suite: one per component), each
# reaching only the folders below it.
#
# evaspre_layer(FOLDER [BELOW...]) makes the library evaspre_<folder> ("/" becomes "_") of the
# sources of src/FOLDER, linked to the libraries of the folders BELOW (and through them to
# theirs). Its only include folder, build/layers/<name>, holds symbolic links to src/FOLDER and
# to every folder it may reach, and nothing else: an `#include "x/…"` of a folder above it finds
# no file and the build stops there. Only the app library hands its include folder (every
# folder) on, to the program, the tools, the tests and the benchmarks.
function(evaspre_layer folder)
    string(REPLACE "/" "_" name ${folder})
    set(reach ${folder})
    set(libraries)
    foreach(below ${ARGN})
        string(REPLACE "/" "_" below_name ${below})
        get_property(below_reach GLOBAL PROPERTY EVASPRE_REACH_${below_name})
        if(NOT below_reach)
            message(FATAL_ERROR "evaspre_layer(${folder}): ${below} must come first")
        endif()
        list(APPEND reach ${below_reach})
        list(APPEND libraries evaspre_${below_name})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set_property(GLOBAL PROPERTY EVASPRE_REACH_${name} ${reach})
    set_property(GLOBAL APPEND PROPERTY EVASPRE_LAYERS ${folder})

    set(dir ${CMAKE_BINARY_DIR}/layers/${name})
    file(REMOVE_RECURSE ${dir})
    foreach(f ${reach})
        get_filename_component(parent ${dir}/${f} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${f} ${dir}/${f} SYMBOLIC)
    endforeach()

    set(src ${CMAKE_SOURCE_DIR}/src/${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${src}/*.cpp ${src}/*.h ${src}/*.ui ${src}/*.qrc)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
    set(target evaspre_${name})
    if(NOT sources)
        # A folder still empty: a library with nothing to build, for the link order.
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${libraries})
        return()
    endif()
    add_library(${target} STATIC ${sources})
    if(name STREQUAL "app")
        target_include_directories(${target} PUBLIC ${dir})
    else()
        target_include_directories(${target} PRIVATE ${dir})
    endif()
    target_link_libraries(${target} PUBLIC ${libraries})
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/Libreria.h)
endfunction()

# Every include of the sources is checked against the same table at each build (a header that
# only a higher folder compiles would slip past the include folders): an `#include "x/…"` of a
# folder the file's own folder may not reach, or an include that climbs out with "../", stops
# the build with the file and line.
function(evaspre_layer_check)
    get_property(folders GLOBAL PROPERTY EVASPRE_LAYERS)
    set(table "set(EVASPRE_LAYERS \"${folders}\")\n")
    foreach(folder ${folders})
        string(REPLACE "/" "_" name ${folder})
        get_property(reach GLOBAL PROPERTY EVASPRE_REACH_${name})
        string(APPEND table "set(EVASPRE_REACH_${name} \"${reach}\")\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/layers/table.cmake "${table}")
    add_custom_target(evaspre_layer_check ALL
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                -DTABLE=${CMAKE_BINARY_DIR}/layers/table.cmake
                -P ${CMAKE_SOURCE_DIR}/cmake/ControllaStrati.cmake
        COMMENT "Checking the layers of the includes"
        VERBATIM)
    # A build of named targets (scripts/build evaspre) checks them too, not only a full build.
    foreach(folder ${folders})
        string(REPLACE "/" "_" name ${folder})
        get_target_property(type evaspre_${name} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            add_dependencies(evaspre_${name} evaspre_layer_check)
        endif()
    endforeach()
endfunction()
