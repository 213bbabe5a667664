# Shared settings for every target of the project.
function(za_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror ${ZA_WARNING_EXCEPTIONS})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
endfunction()

if(ZA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

