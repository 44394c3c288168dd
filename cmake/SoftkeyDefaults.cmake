# The INTERFACE target softkey::defaults: the language standard and the warnings that
# every target of the project links once. Included by SoftkeySetup.cmake.
if(NOT TARGET softkey_defaults)
  add_library(softkey_defaults INTERFACE)
  add_library(softkey::defaults ALIAS softkey_defaults)
  target_compile_features(softkey_defaults INTERFACE cxx_std_20)
  if(MSVC)
    target_compile_options(softkey_defaults INTERFACE /W4 /utf-8)
  else()
    target_compile_options(softkey_defaults INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
      $<$<CONFIG:Debug>:-Werror>)
  endif()
endif()
