#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>

#include "model/coreResult.h"
#include "model/fileIdentity.h"

// Reads a regular file whole into the document, parsed in place with
// pugixml's options (its defaults unless the caller adds to them) and
// automatic encoding detection, and tells which file it opened in source,
// once it is known to be a regular file, also when it then cannot be read
// or parsed. The file is opened without waiting (a named pipe would
// otherwise block until someone writes to it) and anything that is not a
// regular file (a folder, a pipe, a device) is refused before a
// byte is read.
//
// The files are outside input, and the defaults keep them harmless: a
// DOCTYPE is skipped, so no entity it declares is ever defined, and only the
// five predefined entities and character references are decoded; nothing is
// fetched from anywhere; parsing and freeing the document take no stack
// however deep the elements nest; the file is held in memory once.
//
// A missing file, one that is not a regular file, a read error or malformed
// XML gives the cause; a not well-formed file's cause holds the parser's
// description and the byte offset where it stopped.
//
// A caller may add pugixml flags that change only where the document keeps
// what it reads (parse_embed_pcdata); the flags that decide what is read,
// and keep the file harmless, stay the defaults.
coreResult parseXmlFile(const std::string& path, pugi::xml_document& document, std::optional<fileIdentity>& source,
                        unsigned int options = pugi::parse_default);
