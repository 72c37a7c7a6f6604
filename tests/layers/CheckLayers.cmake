# Fails when a source file includes a header of a layer it may not use. Every target sees the whole tree
# as one include folder, so the compiler alone lets a core include another core or a window header.
#   cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
# Arrows point down only:
#   data/               data/
#   <subsystem>/core    its own folder, data/
#   widgets/            widgets/, data/
#   <subsystem>/ui      its own folder, its core, widgets/, data/
#   runtime/            runtime/, data/ (Qt Core: holding the folder)
#   app/                everything but cli/ and copies/ (it creates the windows)
#   copies/             copies/, runtime/, widgets/, data/
#   cli/                cli/, runtime/, every core, data/
# data/ and the cores include no Qt header either: they build and run without Qt.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake")
endif()

set(subsystems entries reports charts)
set(allowed_data data)
set(allowed_widgets widgets data)
set(allowed_runtime runtime data)
set(allowed_copies copies runtime widgets data)
set(allowed_cli cli runtime data)
set(allowed_app app runtime widgets data)
foreach(subsystem ${subsystems})
    set(allowed_${subsystem}/core ${subsystem}/core data)
    set(allowed_${subsystem}/ui ${subsystem}/ui ${subsystem}/core widgets data)
    list(APPEND allowed_cli ${subsystem}/core)
    list(APPEND allowed_app ${subsystem}/core ${subsystem}/ui)
endforeach()

# The few headers a layer uses across the rule, each with its reason. Form: "<layer>|<header>".
set(exceptions
    # zalvo-copias is a second window program; it starts like Zalvo, with the same last-resort handler.
    "copies|app/ZalvoApplication.h"
    # The painters of reports and charts (Qt Gui, no widgets) live beside the windows; the command line
    # writes its PDFs and PNGs through them so that they match the windows' output.
    "cli|reports/ui/QtTextMeasurer.h"
    "cli|reports/ui/ReportPainter.h"
    "cli|charts/ui/ChartImage.h"
)

function(layer_of path out)
    string(REPLACE "/" ";" parts "${path}")
    list(GET parts 0 top)
    list(LENGTH parts count)
    if(top IN_LIST subsystems AND count GREATER 2)
        list(GET parts 1 half)
        set(${out} "${top}/${half}" PARENT_SCOPE)
    else()
        set(${out} "${top}" PARENT_SCOPE)
    endif()
endfunction()

set(layers data runtime widgets app cli copies)
foreach(subsystem ${subsystems})
    list(APPEND layers ${subsystem}/core ${subsystem}/ui)
endforeach()

set(violations 0)
foreach(layer ${layers})
    file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    foreach(source ${sources})
        layer_of("${source}" from)
        if(NOT from STREQUAL layer)
            continue() # a subsystem's file outside core/ and ui/ belongs to no layer
        endif()
        get_filename_component(folder "${source}" DIRECTORY)
        file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line ${lines})
            if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(Q[A-Za-z]*)>")
                set(qt_header "${CMAKE_MATCH_1}")
                if(from STREQUAL "data" OR from MATCHES "/core$")
                    message("${source} includes <${qt_header}>: ${from}/ builds without Qt")
                    math(EXPR violations "${violations} + 1")
                endif()
                continue()
            endif()
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
                continue()
            endif()
            set(header "${CMAKE_MATCH_1}")
            # A quoted include is looked up beside the including file first, then from the tree's root.
            if(EXISTS "${SOURCE_DIR}/${folder}/${header}")
                get_filename_component(beside "${SOURCE_DIR}/${folder}/${header}" ABSOLUTE)
                file(RELATIVE_PATH header "${SOURCE_DIR}" "${beside}")
            elseif(NOT EXISTS "${SOURCE_DIR}/${header}")
                continue() # not one of ours
            endif()
            layer_of("${header}" to)
            if(to IN_LIST allowed_${from} OR "${from}|${header}" IN_LIST exceptions)
                continue()
            endif()
            list(JOIN allowed_${from} ", " may)
            message("${source} includes ${header}: ${from}/ may use only ${may}")
            math(EXPR violations "${violations} + 1")
        endforeach()
    endforeach()
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "${violations} include(s) break the layers")
endif()
message("The layers hold: no include reaches up or across")
