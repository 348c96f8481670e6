# TALVENOR_SANITIZE: build everything of ours with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any report stops the program (no recovery), so a
# test that trips one fails. -O1 keeps the instrumented build quick to compile
# and its reports close to the source; -g1 gives stack traces file and line.
option(TALVENOR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TALVENOR_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "TALVENOR_SANITIZE needs GCC or Clang")
  endif()
  set(TALVENOR_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${TALVENOR_SANITIZE_FLAGS} -fno-omit-frame-pointer -O1 -g1)
  add_link_options(${TALVENOR_SANITIZE_FLAGS})
endif()
