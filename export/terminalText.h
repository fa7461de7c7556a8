#pragma once

#include <string>
#include <string_view>

// Text for a terminal. Every text the programs write to a terminal, on
// either stream, goes through shellQuoted: names, paths and causes can hold
// characters that a terminal takes as commands (ESC, BEL, ...) or that
// break a line for a reader that splits lines as Unicode does.

// The text as it is, unless it holds a control character (C0, DEL, or C1,
// U+0080 to U+009F, as UTF-8), a line or paragraph separator (U+2028,
// U+2029) or begins with "$'". Such a text is written in the shell's $'...'
// quoting: "$'", the text with "\\" for a backslash, "\'" for an
// apostrophe, "\n", "\r" and "\t" for a line feed, a carriage return and a
// tab, and "\xHH" for each byte of any other of those characters, then
// "'". bash reads that form back as the text.
std::string shellQuoted(std::string_view text);

// The text of a $'...' form as shellQuoted writes it, or else the argument
// itself.
std::string shellUnquoted(const std::string& argument);
