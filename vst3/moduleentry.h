#pragma once

// Module hooks every bundle defines once (the plug-in shell does). The first
// ModuleEntry/bundleEntry of the process calls InitModule; the last matching
// exit calls DeinitModule.
bool InitModule();
bool DeinitModule();
