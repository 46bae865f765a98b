// Filled in by the format sources.
