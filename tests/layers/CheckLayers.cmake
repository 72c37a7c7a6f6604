# Fails when a source file includes a header of a layer it may not use. Every target sees the whole tree
# as one include folder, so the compiler alone lets a core include another core or a window header.
#   cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
# Arrows point down only:
#   data/               data/
#   <subsystem>/core    its own folder, data/ (entries/core also fiscal/core: the editing window's save
#                       keeps the fiscal details tied to the movements it changes)
#   runtime/            runtime/, data/ (Qt Core: holding the folder, writing outputs)
#   offscreen/          offscreen/ (Qt Gui: the hidden application of the command line's writers)
#   reports/paint       its own folder, its core, runtime/, offscreen/, data/ (Qt Gui: pages, PDF)
#   charts/render       its own folder, its core, runtime/, offscreen/, data/ (Qt Gui: chart pictures)
#   widgets/            widgets/, data/
#   <subsystem>/ui      its own folder, its core, its painters, widgets/, data/ (fiscal/ui also
#                       fiscal/books and charts/render: the books' pages and the result's chart)
#   startup/            startup/, widgets/, data/ (how a window program starts)
#   app/                everything but cli/ and copies/ (it creates the windows)
#   copies/             copies/, startup/, runtime/, widgets/, data/
#   fiscal/books        its own folder, fiscal/core (tax ids, holder), charts/core (the yearly totals), data/
#   cli/                cli/, runtime/, offscreen/, every core, the painters, fiscal/books, data/
# data/, the cores and fiscal/books include no Qt header either: they build and run without Qt.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake")
endif()

set(subsystems entries reports charts fiscal)
# The Qt Gui half (painters, no widgets) of the subsystems that draw.
set(painters_reports reports/paint)
set(painters_charts charts/render)
set(allowed_data data)
set(allowed_runtime runtime data)
set(allowed_offscreen offscreen)
set(allowed_widgets widgets data)
set(allowed_startup startup widgets data)
set(allowed_copies copies startup runtime widgets data)
set(allowed_cli cli runtime offscreen fiscal/books data)
set(allowed_fiscal/books fiscal/books fiscal/core charts/core data)
set(allowed_app app startup runtime offscreen widgets data)
foreach(subsystem ${subsystems})
    set(allowed_${subsystem}/core ${subsystem}/core data)
    set(allowed_${subsystem}/ui ${subsystem}/ui ${subsystem}/core ${painters_${subsystem}} widgets data)
    foreach(painters ${painters_${subsystem}})
        set(allowed_${painters} ${painters} ${subsystem}/core runtime offscreen data)
    endforeach()
    list(APPEND allowed_cli ${subsystem}/core ${painters_${subsystem}})
    list(APPEND allowed_app ${subsystem}/core ${painters_${subsystem}} ${subsystem}/ui)
endforeach()

# Editing or deleting a movement rewrites the ties of its fiscal details in the same save; fiscal/core
# uses data/ only, so the arrow still points down.
list(APPEND allowed_entries/core fiscal/core)
# The books' pages of zalvo-libros show the quarter and write the book through fiscal/books, and the
# result page draws its years as the charts draw totals (charts/render, Qt Gui without widgets).
list(APPEND allowed_fiscal/ui fiscal/books charts/render)
# zalvo-libros, the tax books' window program, as copies/ for zalvo-copias.
set(allowed_libros libros fiscal/ui fiscal/core startup runtime widgets data)

# Headers a layer may use across the rule, each with its reason. Form: "<layer>|<header>". None today:
# a crossing that is needed means a piece lives in the wrong folder.
set(exceptions)

function(layer_of path out)
    string(REPLACE "/" ";" parts "${path}")
    list(GET parts 0 top)
    list(LENGTH parts count)
    if((top IN_LIST subsystems OR top STREQUAL "fiscal") AND count GREATER 2)
        list(GET parts 1 half)
        set(${out} "${top}/${half}" PARENT_SCOPE)
    else()
        set(${out} "${top}" PARENT_SCOPE)
    endif()
endfunction()

set(layers data runtime offscreen widgets startup app cli copies libros fiscal/books)
foreach(subsystem ${subsystems})
    list(APPEND layers ${subsystem}/core ${painters_${subsystem}} ${subsystem}/ui)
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
                if(from STREQUAL "data" OR from MATCHES "/core$" OR from STREQUAL "fiscal/books")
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
