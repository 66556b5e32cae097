# Read by ctest before it runs any test: gives this run a marker every test process inherits
# (OSK_TEST_RUN) and a temporary folder of its own (TMPDIR), so that the run.leaks test can tell
# what this run left behind from what other runs on the machine are doing.
string(TIMESTAMP stamp "%Y%m%d%H%M%S" UTC)
string(RANDOM LENGTH 8 ALPHABET 0123456789abcdefghijklmnopqrstuvwxyz salt)
set(ENV{OSK_TEST_RUN} "${stamp}-${salt}")
if(NOT DEFINED ENV{OSK_TEST_TMP_BASE})
  if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
    set(ENV{OSK_TEST_TMP_BASE} "$ENV{TMPDIR}")
  else()
    set(ENV{OSK_TEST_TMP_BASE} /tmp)
  endif()
endif()
set(ENV{TMPDIR} "$ENV{OSK_TEST_TMP_BASE}/osk-test-run-$ENV{OSK_TEST_RUN}")
