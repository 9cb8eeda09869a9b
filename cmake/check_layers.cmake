# cmake -DSOURCE=src -P cmake/check_layers.cmake
# Fails when a folder includes a header of a folder that it does not link in src/CMakeLists.txt, directly or through
# others. The compiler cannot tell, since every include starts from the same root.
cmake_minimum_required(VERSION 3.25)
cmake_path(ABSOLUTE_PATH SOURCE NORMALIZE)

file(READ ${SOURCE}/CMakeLists.txt declarations)
string(REGEX MATCHALL "\nnv_library\\([^)]*\\)" libraries "${declarations}")
if(NOT libraries)
    message(FATAL_ERROR "${SOURCE}/CMakeLists.txt declares no library")
endif()

foreach(library IN LISTS libraries)
    string(REGEX MATCHALL "[^ \n()]+" words "${library}")
    list(POP_FRONT words command folder)
    cmake_path(GET folder FILENAME name)
    # A library is declared after those that it links, so what they reach is known by now.
    set(reached ${folder})
    foreach(dependency IN LISTS words)
        if(dependency MATCHES "^nv_")
            list(APPEND reached ${reached_by_${dependency}})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES reached)
    set(reached_by_nv_${name} ${reached})

    list(JOIN reached "|" allowed)
    file(GLOB_RECURSE sources ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "^#include \".*/" ENCODING UTF-8)
        foreach(include IN LISTS includes)
            if(NOT include MATCHES "^#include \"(${allowed})/" OR include MATCHES "\\.\\./")
                message(SEND_ERROR "${source}: ${folder} does not link the folder of ${include}")
            endif()
        endforeach()
    endforeach()
endforeach()
