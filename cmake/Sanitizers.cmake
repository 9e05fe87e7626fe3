# -DSLIDORA_SANITIZE=<list> instruments every target of the build; the list is
# what -fsanitize= takes, from address, undefined and thread (thread alone).
if(NOT SLIDORA_SANITIZE STREQUAL "")
  string(REPLACE "," ";" slidora_sanitizers "${SLIDORA_SANITIZE}")
  foreach(sanitizer IN LISTS slidora_sanitizers)
    if(NOT sanitizer MATCHES "^(address|undefined|thread)$")
      message(FATAL_ERROR "SLIDORA_SANITIZE takes address, undefined and thread, comma separated; not '${sanitizer}'")
    endif()
  endforeach()
  if("thread" IN_LIST slidora_sanitizers AND "address" IN_LIST slidora_sanitizers)
    message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer cannot be combined")
  endif()
  add_compile_options(-fsanitize=${SLIDORA_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${SLIDORA_SANITIZE})
  # An undefined-behaviour report fails the test that caused it instead of
  # scrolling past in its output.
  if("undefined" IN_LIST slidora_sanitizers)
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
