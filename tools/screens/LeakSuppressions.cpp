// Fontconfig keeps what it allocates for the life of the process, and the image tools draw text
// through it (librsvg and Cairo), so a sanitized build must not count that as a leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
