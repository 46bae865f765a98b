// The documents the W3C XML conformance suite's catalogs list.
#pragma once

#include <string>
#include <vector>

namespace w3c {

/// One TEST entry of a catalog.
struct SuiteDocument {
  std::string id;    ///< the entry's ID
  std::string type;  ///< valid, invalid, not-wf or error
  std::string path;  ///< the document's file
};

/// Every TEST entry of the suite whose top catalog is `catalog` (xmlconf/xmlconf.xml), in catalog order.
/// A document's URI is taken relative to the catalog file that lists it: the top catalog's xml:base
/// attributes do not all name the folders that hold the files. Throws std::runtime_error when a catalog
/// cannot be read.
std::vector<SuiteDocument> ReadSuiteCatalog(const std::string& catalog);

}  // namespace w3c
