# zelk_add_plugin(NAME <Name> SOURCES ... LIBS ... RESOURCES ...)
#
# Builds ${ZELK_BUNDLE_DIR}/<Name>.vst3/Contents/x86_64-linux/<Name>.so with
# the VST 3 platform layer linked in statically. Only the five module entry
# points are exported. RESOURCES (relative to the calling folder, or full
# paths of files generated at build time) are copied into Contents/Resources.

set(ZELK_PLUGIN_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/../vst3/exports.map)

function(zelk_add_plugin)
  cmake_parse_arguments(P "" "NAME" "SOURCES;LIBS;RESOURCES" ${ARGN})
  if(NOT P_NAME)
    message(FATAL_ERROR "zelk_add_plugin: NAME is required")
  endif()

  set(bundle ${ZELK_BUNDLE_DIR}/${P_NAME}.vst3)
  add_library(${P_NAME} MODULE ${P_SOURCES} $<TARGET_OBJECTS:zelk_vst3_entry>)
  target_link_libraries(${P_NAME} PRIVATE ${P_LIBS} zelk_vst3)
  set_target_properties(${P_NAME} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    OUTPUT_NAME ${P_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${bundle}/Contents/x86_64-linux
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${ZELK_PLUGIN_EXPORTS})
  # -u pulls the factory out of a static library when that is where it lives;
  # a bundle without one fails to link.
  target_link_options(${P_NAME} PRIVATE
    -Wl,--version-script=${ZELK_PLUGIN_EXPORTS}
    -Wl,--no-undefined
    -Wl,-u,GetPluginFactory)

  set(copied)
  foreach(res IN LISTS P_RESOURCES)
    get_filename_component(src ${res} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(fname ${res} NAME)
    set(dst ${bundle}/Contents/Resources/${fname})
    add_custom_command(OUTPUT ${dst}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Contents/Resources
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
      DEPENDS ${src}
      COMMENT "Bundling ${P_NAME}/${fname}"
      VERBATIM)
    list(APPEND copied ${dst})
  endforeach()
  if(copied)
    add_custom_target(${P_NAME}_resources DEPENDS ${copied})
    add_dependencies(${P_NAME} ${P_NAME}_resources)
  endif()
endfunction()

# zelk_add_bitmaps(<out_var> PLUGIN <Name> TARGET <generator> SOURCE <main.cpp>
#                  NAMES <name>...)
#
# Builds the generator that draws a plug-in's editor bitmaps, runs it at build
# time into <binary dir>/bitmaps and sets <out_var> to the PNG paths, ready to
# be passed to zelk_add_plugin's RESOURCES.
function(zelk_add_bitmaps out_var)
  cmake_parse_arguments(B "" "PLUGIN;TARGET;SOURCE" "NAMES" ${ARGN})
  if(NOT B_PLUGIN OR NOT B_TARGET OR NOT B_SOURCE OR NOT B_NAMES)
    message(FATAL_ERROR "zelk_add_bitmaps: PLUGIN, TARGET, SOURCE and NAMES are required")
  endif()

  add_executable(${B_TARGET} ${B_SOURCE})
  target_link_libraries(${B_TARGET} PRIVATE zelk_uikit)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/bitmaps)
  set(pngs)
  foreach(name IN LISTS B_NAMES)
    list(APPEND pngs ${dir}/${name}.png)
  endforeach()
  add_custom_command(OUTPUT ${pngs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${B_TARGET} ${dir}
    DEPENDS ${B_TARGET}
    COMMENT "Drawing ${B_PLUGIN}'s bitmaps"
    VERBATIM)
  set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()
