#pragma once

// Crash tests of the save path run a build of zalvo-cli with this hook (zalvo-cli-killable; the shipped
// program has none) and need it to die at a chosen system call. With ZALVO_TEST_KILL_AT_CALL=N in the
// environment, the N-th write, fsync, rename, link or unlink of a save (and of its copies) raises
// SIGKILL; with ZALVO_TEST_WRITE_CHUNK=B each write call passes at most B bytes (a short write, which
// the writer must carry on from), so a small file already gives many calls to die at; with
// ZALVO_TEST_NO_LINKS=1 every link fails, so the version a save replaces is copied byte by byte.
// Without those variables nothing is installed and saves use the real calls unchanged.
void installKillHookFromEnvironment();
