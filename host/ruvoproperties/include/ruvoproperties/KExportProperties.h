// Symbol export of the property library.
#pragma once

#if defined(_WIN32)
#if defined(RUVOPROPERTIES_BUILDING)
#define RUVOPROPERTIES_API __declspec(dllexport)
#else
#define RUVOPROPERTIES_API __declspec(dllimport)
#endif
#else
#define RUVOPROPERTIES_API __attribute__((visibility("default")))
#endif
