/// \file
/// Symbol export for the plug-in: everything is hidden unless marked here.
#pragma once

/// \def KXML_EXPORT
/// Marks a declaration the plug-in exports: only KGetPresetReader and the KCustomData members carry it.

#if defined(_WIN32)
#if defined(KXML_BUILDING_PLUGIN)
#define KXML_EXPORT __declspec(dllexport)
#else
#define KXML_EXPORT __declspec(dllimport)
#endif
#else
#define KXML_EXPORT __attribute__((visibility("default")))
#endif
