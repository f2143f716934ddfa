# zelk_add_plugin(NAME <Name> SOURCES ... LIBS ... RESOURCES ...) builds <Name>.vst3
# into ${ZELK_BUNDLE_DIR}. Filled in by the platform layer.
function(zelk_add_plugin)
endfunction()
