# Test executables: one per folder of tests/ and kind. A file named *_pg_test.cpp also carries
# the label "pg" (it needs the PostgreSQL server), *_e2e_test.cpp the label "e2e" (it runs the
# real program under the menu host). Every test runs offscreen.

# The program's libraries linked once, into one shared library that the test programs link:
# each test program then links only its own objects instead of a copy of the whole program
# (about 120 MB with debug information, 26 times over). The program, the tools and the
# benchmarks keep linking the per-folder static libraries, which still compile each with only
# the folders below it; their objects are position-independent already (Qt asks for -fPIC).
get_property(layer_folders GLOBAL PROPERTY EVASPRE_LAYERS)
set(layer_archives)
set(layer_externals)
foreach(folder ${layer_folders})
    string(REPLACE "/" "_" name ${folder})
    get_target_property(type evaspre_${name} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
        continue()
    endif()
    list(APPEND layer_archives evaspre_${name})
    get_target_property(used evaspre_${name} INTERFACE_LINK_LIBRARIES)
    foreach(item ${used})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(item AND NOT item MATCHES "^evaspre_")
            list(APPEND layer_externals ${item})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES layer_externals)
set(whole_archives -Wl,--whole-archive)
foreach(archive ${layer_archives})
    list(APPEND whole_archives $<TARGET_FILE:${archive}>)
endforeach()
list(APPEND whole_archives -Wl,--no-whole-archive)
set(shared_source ${CMAKE_BINARY_DIR}/evaspre_shared.cpp)
file(CONFIGURE OUTPUT ${shared_source}
    CONTENT "// Empty: the objects of evaspre_shared are those of the layer libraries.\n")
add_library(evaspre_shared SHARED ${shared_source})
set_target_properties(evaspre_shared PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(evaspre_shared PRIVATE ${whole_archives} PUBLIC ${layer_externals})
target_include_directories(evaspre_shared PUBLIC ${CMAKE_BINARY_DIR}/layers/app)
add_dependencies(evaspre_shared ${layer_archives})

# The tests' common code. It names no copy of the program itself: the test programs link the
# shared library, run_bench the static ones.
file(GLOB TESTKIT_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/common/*.cpp ${CMAKE_SOURCE_DIR}/tests/common/*.h)
add_library(evaspre_testkit STATIC ${TESTKIT_SOURCES})
target_include_directories(evaspre_testkit PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src
    ${CMAKE_BINARY_DIR}/layers/app)
target_link_libraries(evaspre_testkit PUBLIC ${layer_externals} ${EVASPRE_TOOL_LIBRARIES} Qt6::Test
    GTest::gtest GTest::gmock)
target_compile_definitions(evaspre_testkit PUBLIC
    EVASPRE_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    EVASPRE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# Test code is compiled without optimisation and without debug information (the program's
# libraries they link keep -O2 and their full debug information): the tests' own code is
# GoogleTest's macros and templates, which the optimiser and the debug information only make
# slower to compile (a test file: 19.1 s of processor time at -O1 -g1, 13.8 s at -O0 -g0); a
# failed check still names its file and line. Private to the kit and to each test program, so
# that run_bench's own code keeps the flags of the program.
set(EVASPRE_TEST_FLAGS "$<$<CONFIG:RelWithDebInfo>:-O0;-g0>")
target_compile_options(evaspre_testkit PRIVATE ${EVASPRE_TEST_FLAGS})
# One precompiled header for the kit and every test program (they compile with the same flags),
# instead of one each. It also brings StampaQt.h (Qt values printed readably) into every test:
# given apart with -include, ahead of the precompiled header, it kept the compiler from using
# the precompiled header at all.
target_precompile_headers(evaspre_testkit PRIVATE
    ${CMAKE_SOURCE_DIR}/tests/common/StampaQt.h ${CMAKE_SOURCE_DIR}/cmake/pch/Prove.h)

# Test files compile in batches (a unity build: each batch is one translation unit), so that
# GoogleTest's, Qt's and our headers are parsed and their templates instantiated once a batch
# instead of once a file. The files of a test program therefore share one scope per batch: two
# of them may not give one name to different things, not even in an anonymous namespace.
# 0 or 1 compiles every file on its own (-DEVASPRE_TEST_UNITY_BATCH=0, to find which file a
# clash comes from).
set(EVASPRE_TEST_UNITY_BATCH 8 CACHE STRING "Test files per translation unit (0 or 1: one each)")

# Compiled on their own: a fixture of theirs bears the name of a type of the program that
# another file of the batch includes, and a fixture's name is its tests' name.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/suite/Connessione_pg_test.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

set(EVASPRE_TEST_ENV "QT_QPA_PLATFORM=offscreen;EVASPRE_UI=auto")

# Helper programs of the tests: tests/<folder>/helpers/<name>.cpp becomes the program <name> in
# build/tests-bin (kept apart from the programs that ship).
set(EVASPRE_TEST_HELPERS)
file(GLOB TEST_HELPER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/helpers/*.cpp)
foreach(helper_source ${TEST_HELPER_SOURCES})
    get_filename_component(helper ${helper_source} NAME_WE)
    add_executable(${helper} ${helper_source})
    target_link_libraries(${helper} PRIVATE evaspre_shared)
    set_target_properties(${helper} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
    list(APPEND EVASPRE_TEST_HELPERS ${helper})
endforeach()
target_compile_definitions(evaspre_testkit PUBLIC EVASPRE_HELPER_DIR="${CMAKE_BINARY_DIR}/tests-bin")

function(evaspre_add_tests folder kind sources)
    if(NOT sources)
        return()
    endif()
    set(target test_${folder})
    set(labels ${folder})
    if(kind)
        set(target test_${folder}_${kind})
        list(APPEND labels ${kind})
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE evaspre_testkit evaspre_shared)
    target_compile_options(${target} PRIVATE ${EVASPRE_TEST_FLAGS})
    target_precompile_headers(${target} REUSE_FROM evaspre_testkit)
    if(EVASPRE_TEST_UNITY_BATCH GREATER 1)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${EVASPRE_TEST_UNITY_BATCH})
        # A test of a fixture in an anonymous namespace is, in a batch, declared in an included
        # file: GCC then warns about each, though nothing is shared across units.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    add_dependencies(${target} evaspre ${EVASPRE_TEST_HELPERS})
    foreach(tool_dir ${TOOL_DIRS})
        get_filename_component(tool ${tool_dir} NAME)
        if(TARGET ${tool})
            add_dependencies(${target} ${tool})
        endif()
    endforeach()
    # Aiuto*.Esegui is the other workstation of the two-process tests: its parent test starts
    # it with a job to do, ctest never runs it alone.
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "-Aiuto*.Esegui"
        TEST_PREFIX "${folder}."
        TEST_LIST ${target}_TESTS
        PROPERTIES TIMEOUT 300)
    # List values (two labels, two variables) do not survive the discovery's PROPERTIES: they
    # are set once the discovered tests are known.
    set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
    file(WRITE ${properties_file}
        "if(${target}_TESTS)\n"
        "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
        "    LABELS \"${labels}\" ENVIRONMENT \"${EVASPRE_TEST_ENV}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

file(GLOB TEST_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${TEST_DIRS})
    get_filename_component(folder ${dir} NAME)
    if(NOT IS_DIRECTORY ${dir} OR folder STREQUAL "common")
        continue()
    endif()
    file(GLOB all CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    file(GLOB pg CONFIGURE_DEPENDS ${dir}/*_pg_test.cpp)
    file(GLOB e2e CONFIGURE_DEPENDS ${dir}/*_e2e_test.cpp)
    set(plain ${all})
    if(pg)
        list(REMOVE_ITEM plain ${pg})
    endif()
    if(e2e)
        list(REMOVE_ITEM plain ${e2e})
    endif()
    evaspre_add_tests(${folder} "" "${plain}")
    evaspre_add_tests(${folder} pg "${pg}")
    evaspre_add_tests(${folder} e2e "${e2e}")
endforeach()
