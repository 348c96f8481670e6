# TALVENOR_SANITIZE: build everything of ours with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any report stops the program (no recovery), so a
# test that trips one fails. -O1 keeps the instrumented build quick to compile
# and its reports close to the source; -g1 gives stack traces file and line.
#
# Two checks ASan cannot make are switched on as well: the standard library's
# and Qt's own index checks (_GLIBCXX_ASSERTIONS, Q_ASSERT), which catch an
# index past the end of a std::array, std::vector or QList that still lands
# inside the object around it.
option(TALVENOR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TALVENOR_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "TALVENOR_SANITIZE needs GCC or Clang")
  endif()
  # float-cast-overflow is not part of "undefined": a double out of an int's
  # range converted to int.
  set(TALVENOR_SANITIZE_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  add_compile_options(${TALVENOR_SANITIZE_FLAGS} -fno-omit-frame-pointer -O1 -g1
                      -D_GLIBCXX_ASSERTIONS -UQT_NO_DEBUG)
  add_link_options(${TALVENOR_SANITIZE_FLAGS})
endif()
