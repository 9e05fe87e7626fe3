# Project-wide warning level; applied to our own targets only.
option(SLIDORA_WERROR "Treat compiler warnings as errors (CI)" OFF)
function(slidora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(SLIDORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
