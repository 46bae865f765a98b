// Filled in by the library sources.
