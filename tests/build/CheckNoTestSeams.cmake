# Fails when a shipped program carries a test seam: the environment variables of the kill hook, or any
# other ZALVO_TEST_ name, belong to the test programs only.
foreach(program IN LISTS PROGRAMS)
    file(STRINGS "${program}" seams REGEX "ZALVO_TEST_")
    if(seams)
        message(FATAL_ERROR "${program} carries test seams: ${seams}")
    endif()
endforeach()
