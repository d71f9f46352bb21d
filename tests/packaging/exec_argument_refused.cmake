# Helper of exec_argument_test.cmake: quotes PATH, which is expected to fail.
include(${SCRIPT})
checkers_exec_argument("${PATH}" ignored)
