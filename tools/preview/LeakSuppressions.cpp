// The previews draw their labels through fontconfig, which keeps what it allocates for the
// life of the process; a sanitized build must not count that as a leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
