// Upper and lower case of ASCII letters only: names, extensions and encoding names are ASCII, and the
// user's locale must not change how they compare.
#pragma once

#include <string>

namespace kpreset {

inline std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

inline std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace kpreset
