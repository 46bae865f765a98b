// Files the document operations make for the length of one call.
#pragma once

#include <cstdio>

#include "KFiles.h"
#include "mirelcore.h"

namespace Kestrune {

/// A file deleted when this object goes, on every path out of the call that made it.
struct KScratchFile {
  mirel::KWString name;

  explicit KScratchFile(mirel::KWString fileName) : name(std::move(fileName)) {}
  ~KScratchFile() {
    if (!name.empty()) ruvo::RuvoDeleteFile(name.c_str());
  }
  KScratchFile(const KScratchFile&) = delete;
  KScratchFile& operator=(const KScratchFile&) = delete;
};

/// Closes a C stream from OpenAsCFile; for std::unique_ptr.
struct KCloseCFile {
  void operator()(std::FILE* file) const { ruvo::CloseCFile(file); }
};

}  // namespace Kestrune
