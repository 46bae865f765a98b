# The include path reaches every folder of src/, so the compiler cannot tell a target that includes a
# folder it does not link. This test can: each checked target's sources may name, as "folder/...", only
# the folders of the targets it links, directly or through them.

# The prefix an include starts with, and the target that owns it; the first match counts, so a header
# with a target of its own comes before its folder.
set(KXML_INCLUDE_OWNERS
  "properties/KPropertyClasses.h=kxml_property_classes"
  "properties/CKOptionalProperty.h=kxml_property_classes"
  "properties/=kxml_properties"
  "format/=kxml_format"
  "support/=kxml_support"
  "platform/=kxml_platform"
  "parser/=kxml_parser"
  "customdata/=kxml_customdata"
  "entry/=kxml_entry"
  "ruvofoundation/=ruvofoundation"
  "ruvoproperties/=ruvoproperties"
  "mirelcore/=mirelcore")

# `target` and every target it links, through both its own and its usage requirements.
function(kxml_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue next)
    if(NOT TARGET ${next} OR next IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${next})
    get_target_property(type ${next} TYPE)
    set(libraries)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${next} LINK_LIBRARIES)
      if(own)
        list(APPEND libraries ${own})
      endif()
    endif()
    get_target_property(usage ${next} INTERFACE_LINK_LIBRARIES)
    if(usage)
      list(APPEND libraries ${usage})
    endif()
    foreach(library ${libraries})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
      list(APPEND queue ${library})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Adds the test that the sources below `folder` include only what `target` links.
function(kxml_check_include_boundaries target folder)
  kxml_link_closure(${target} linked)
  add_test(NAME include_boundaries_${target}
           COMMAND ${CMAKE_COMMAND} -DTARGET=${target} -DFOLDER=${folder} "-DLINKED=${linked}"
                   "-DOWNERS=${KXML_INCLUDE_OWNERS}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludeBoundaries.cmake)
endfunction()
