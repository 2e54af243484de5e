// A library with an export of its own but none of a server.
extern "C" __attribute__((visibility("default"))) int VlNotAServerAnswer() { return 42; }
