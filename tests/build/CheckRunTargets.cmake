# Fails when `make run` would build more than the programs: the targets its build step names (read from
# `make -n run`) must need no test, benchmark or test library, and the everyday build (`ninja all`) must
# leave the benchmarks to `make bench`.
#   cmake -DSOURCE_DIR=<checkout> -DBUILD_DIR=<build folder> -DPRESET=<preset> -P CheckRunTargets.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable SOURCE_DIR BUILD_DIR PRESET)
    if(NOT ${variable})
        message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -DBUILD_DIR=<build> -DPRESET=<preset> -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
endforeach()
find_program(MAKE make REQUIRED)
find_program(NINJA ninja REQUIRED)

# DISPLAY set so the dry run does not stop at the display check.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DISPLAY=:0 ${MAKE} -n -C ${SOURCE_DIR} run PRESET=${PRESET}
                OUTPUT_VARIABLE plan RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "make -n run failed:\n${plan}")
endif()
string(REGEX MATCHALL "cmake --build[^\n]*" builds "${plan}")
set(targets)
foreach(build ${builds})
    if(NOT build MATCHES "--target +([^\n]+)")
        message(FATAL_ERROR "make run builds everything: ${build}")
    endif()
    string(REGEX REPLACE " +" ";" named "${CMAKE_MATCH_1}")
    list(APPEND targets ${named})
endforeach()
if(NOT targets)
    message(FATAL_ERROR "make run builds nothing:\n${plan}")
endif()
message(STATUS "make run builds: ${targets}")

function(inputs_of out)
    execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t inputs ${ARGN}
                    OUTPUT_VARIABLE listed ERROR_VARIABLE error RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "ninja -t inputs ${ARGN} failed: ${error}")
    endif()
    set(${out} "${listed}" PARENT_SCOPE)
endfunction()

inputs_of(program_inputs ${targets})
string(REGEX MATCHALL "[^\n]*(tests/|bench/|gtest|gmock|benchmark)[^\n]*" extra "${program_inputs}")
if(extra)
    list(JOIN extra "\n  " shown)
    message(FATAL_ERROR "make run builds more than the programs:\n  ${shown}")
endif()

inputs_of(everyday_inputs all)
string(REGEX MATCHALL "[^\n]*bench/[^\n]*" extra "${everyday_inputs}")
if(extra)
    list(JOIN extra "\n  " shown)
    message(FATAL_ERROR "the everyday build compiles the benchmarks:\n  ${shown}")
endif()
message(STATUS "make run builds the programs only")
