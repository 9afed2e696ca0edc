#pragma once

namespace vireclat::cli {

// Windows: arguments taken in UTF-16 and handed on as UTF-8 (the ANSI ones lose é and ç), standard streams in
// binary mode (the bytes written are the file's bytes, no LF to CR LF), and UTF-8 output in the console.
// Elsewhere nothing changes.
void preparerConsole(int& argc, char**& argv);

} // namespace vireclat::cli
