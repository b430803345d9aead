# Helpers that give every part of the tree the same shape:
#   kw_add_subsystem(<name> [DEPENDS <subsystem>...] [PROGRAM <file>...])
#                                                       one static library per folder of src/,
#                                                       lowest first (PROGRAM: files of the
#                                                       folder that belong to the program)
#   kw_add_test_suite(<folder> LIBS <targets>...)       one GoogleTest executable per folder of tests/
#   kw_use_pch(<target>)                                 reuse the one precompiled engine header

# Everything the game's code may include from outside the project.
add_library(kw_engine_deps INTERFACE)
target_link_libraries(kw_engine_deps INTERFACE
    OgreMain OgreOverlay OgreBites
    PkgConfig::OIS PkgConfig::LUA
    sfml-audio sfml-network sfml-system
    nlohmann_json::nlohmann_json
    ${X11_LIBRARIES})
target_include_directories(kw_engine_deps INTERFACE ${X11_INCLUDE_DIR})
# The settings files are 8-bit text: SimpleIni without its wide-character
# converters, its template code compiled where it is used (Debian ships it gated).
target_compile_definitions(kw_engine_deps INTERFACE SI_NO_CONVERSION SI_IMPLEMENTATION)

# The engine's headers are most of every compile: build them once and let every
# target reuse the result. Targets that reuse it must share its flags, which they
# do because all flags here are set for the whole tree.
add_library(kw_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/KwPrecompiled.cpp)
target_link_libraries(kw_pch PUBLIC kw_engine_deps)
target_precompile_headers(kw_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/KwPrecompiled.h)

function(kw_use_pch target)
    target_precompile_headers(${target} REUSE_FROM kw_pch)
    # The precompiled header brings the engine's include folders with it.
    target_link_libraries(${target} PRIVATE kw_engine_deps)
endfunction()

# The subsystems in the order declared, lowest first (global property KW_LAYERS).
function(kw_add_subsystem name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PROGRAM" ${ARGN})
    set(target kw_${name})
    # The libraries form layers: each may link only those declared before it.
    get_property(layers GLOBAL PROPERTY KW_LAYERS)
    foreach(dep IN LISTS ARG_DEPENDS)
        if(NOT dep IN_LIST layers)
            message(FATAL_ERROR "kw_${name} depends on kw_${dep}, which is not below it: libraries link only "
                                "libraries declared before them (src/CMakeLists.txt)")
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY KW_LAYERS ${name})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
    foreach(file IN LISTS ARG_PROGRAM)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name}/${file})
    endforeach()
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC kw_engine_deps)
        foreach(dep IN LISTS ARG_DEPENDS)
            target_link_libraries(${target} PUBLIC kw_${dep})
        endforeach()
        kw_use_pch(${target})
    else()
        # Not written yet, or headers only: callers can already depend on it.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} INTERFACE kw_engine_deps)
        foreach(dep IN LISTS ARG_DEPENDS)
            target_link_libraries(${target} INTERFACE kw_${dep})
        endforeach()
    endif()
endfunction()

function(kw_add_test_suite folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*Test.cpp)
    if(NOT sources)
        return()
    endif()
    set(target kw_tests_${folder})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} kw_test_support GTest::gmock GTest::gtest_main)
    kw_use_pch(${target})
    # A unit test that hangs (a cycle in a damaged archive's folder links shows
    # itself only so) fails at the time limit instead of stopping the run.
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES LABELS ${folder}
                   TIMEOUT 300
                   ENVIRONMENT "KW_SOURCE_DIR=${PROJECT_SOURCE_DIR};KW_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
