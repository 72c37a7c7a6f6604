# Compiles the HTML manual into Zalvo.chm, the help file the program's "Ayuda" hands to the desktop.
#   cmake -DMANUAL_DIR=<docs/manual> -DWORK_DIR=<scratch folder> -DOUTPUT=<Zalvo.chm> -DCHMCMD=<chmcmd>
#         [-DSHIPPED=<checksums of earlier help files>] -P MakeChm.cmake
# Beside OUTPUT it writes OUTPUT.sha256sums: those checksums and the new file's, one a line.
# The project and its contents are written from the manual's pages, so a page added to the manual is in
# the help file without another list to keep.
cmake_minimum_required(VERSION 3.25)
foreach(variable MANUAL_DIR WORK_DIR OUTPUT CHMCMD)
    if(NOT ${variable})
        message(FATAL_ERROR "MakeChm.cmake: ${variable} not given")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${MANUAL_DIR}/ DESTINATION ${WORK_DIR})
file(GLOB_RECURSE files RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
list(SORT files)
# The start page first in the contents, the others in name order.
file(GLOB pages RELATIVE ${WORK_DIR} ${WORK_DIR}/*.html)
list(SORT pages)
list(REMOVE_ITEM pages index.html)
list(PREPEND pages index.html)

# The pages are UTF-8. CHM viewers (xchm) read a page's encoding only from the older http-equiv form of
# the declaration and otherwise take the project's code page (1252), showing "Ã±" for "ñ": each page
# says "utf-8" in that form, and a page that is not UTF-8, or declares no encoding, stops the build.
set(utf8Declaration "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">")
foreach(page ${pages})
    execute_process(COMMAND iconv -f UTF-8 -t UTF-8 -o /dev/null ${WORK_DIR}/${page} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "MakeChm.cmake: ${page} is not UTF-8")
    endif()
    file(READ ${WORK_DIR}/${page} html)
    string(REGEX REPLACE "<meta charset=\"?[uU][tT][fF]-8\"?>" "${utf8Declaration}" declared "${html}")
    string(FIND "${declared}" "${utf8Declaration}" at)
    if(at LESS 0)
        message(FATAL_ERROR "MakeChm.cmake: ${page} does not declare <meta charset=\"utf-8\">")
    endif()
    file(WRITE ${WORK_DIR}/${page} "${declared}")
endforeach()

# chmcmd reads the project in the Windows code page of its [OPTIONS] language (1252 for Spanish).
set(contents "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<html><body>\n<ul>\n")
foreach(page ${pages})
    file(READ ${WORK_DIR}/${page} html)
    string(REGEX MATCH "<title>([^<]*)</title>" found "${html}")
    string(REGEX REPLACE " — Manual de Zalvo$" "" title "${CMAKE_MATCH_1}")
    string(APPEND contents "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"${title}\">"
                           "<param name=\"Local\" value=\"${page}\"></object>\n")
endforeach()
string(APPEND contents "</ul>\n</body></html>\n")
file(WRITE ${WORK_DIR}/Zalvo.hhc.utf8 "${contents}")

list(JOIN files "\n" fileLines)
file(WRITE ${WORK_DIR}/Zalvo.hhp.utf8 "[OPTIONS]
Compatibility=1.1 or later
Compiled file=Zalvo.chm
Contents file=Zalvo.hhc
Default topic=index.html
Display compile progress=No
Language=0xc0a Español (alfabetización internacional)
Title=Manual de Zalvo

[FILES]
${fileLines}
")
foreach(name Zalvo.hhc Zalvo.hhp)
    execute_process(COMMAND iconv -f UTF-8 -t WINDOWS-1252 -o ${WORK_DIR}/${name} ${WORK_DIR}/${name}.utf8
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "MakeChm.cmake: ${name} cannot be written in Windows-1252")
    endif()
endforeach()

execute_process(COMMAND ${CHMCMD} Zalvo.hhp WORKING_DIRECTORY ${WORK_DIR}
                OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE failed)
if(failed OR NOT EXISTS ${WORK_DIR}/Zalvo.chm)
    message(FATAL_ERROR "chmcmd failed:\n${log}")
endif()

# chmcmd stamps the compile time twice (the file header and the #SYSTEM entry 10): zeroed, the same
# manual gives the same bytes, so a help file the package shipped can be told from one the user made.
set(chm ${WORK_DIR}/Zalvo.chm)
file(READ ${chm} head LIMIT 65536 HEX)
# The entry: code 10, length 4, the stamp, then entry 9 (the compiler's name).
set(systemStamp)
set(rest "${head}")
set(skipped 0)
while(NOT systemStamp)
    string(FIND "${rest}" "0a000400" at)
    if(at LESS 0)
        message(FATAL_ERROR "MakeChm.cmake: no compile time in the #SYSTEM entries of ${chm}")
    endif()
    math(EXPR next "${at} + 16")
    string(SUBSTRING "${rest}" ${next} 4 following)
    math(EXPR odd "(${skipped} + ${at}) % 2")
    if(NOT odd AND following STREQUAL "0900")
        math(EXPR systemStamp "(${skipped} + ${at}) / 2 + 4")
    else()
        math(EXPR skip "${at} + 1")
        string(SUBSTRING "${rest}" ${skip} -1 rest)
        math(EXPR skipped "${skipped} + ${skip}")
    endif()
endwhile()
foreach(offset 16 ${systemStamp})
    execute_process(COMMAND dd if=/dev/zero of=${chm} bs=1 seek=${offset} count=4 conv=notrunc status=none
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "MakeChm.cmake: cannot clear the compile time in ${chm}")
    endif()
endforeach()
file(COPY_FILE ${chm} ${OUTPUT})

# The checksums of the help files shipped before, and this one's.
file(SHA256 ${OUTPUT} sum)
set(sums)
if(SHIPPED)
    file(STRINGS ${SHIPPED} sums REGEX "^[0-9a-f]+$")
endif()
list(APPEND sums ${sum})
list(REMOVE_DUPLICATES sums)
list(JOIN sums "\n" lines)
file(WRITE ${OUTPUT}.sha256sums "${lines}\n")
