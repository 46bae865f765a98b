// Symbol export of the foundation library.
#pragma once

#if defined(_WIN32)
#if defined(RUVOFOUNDATION_BUILDING)
#define RUVOFOUNDATION_API __declspec(dllexport)
#else
#define RUVOFOUNDATION_API __declspec(dllimport)
#endif
#else
#define RUVOFOUNDATION_API __attribute__((visibility("default")))
#endif
