#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "model/coreResult.h"
#include "model/fileIdentity.h"

// How parseXmlFile reads a file: pugixml's options (its defaults unless the
// caller adds to them), the largest file it reads, and whether it looks for
// NUL characters, which pugixml takes for the end of the text.
struct xmlReadOptions {
    unsigned int parse = pugi::parse_default;
    std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max();
    bool findNul = false;
};

// What parseXmlFile learnt of the file besides its document: which file it
// opened, once it is known to be a regular file (also when it then cannot
// be read or parsed), its size, and where its first NUL character is (in
// bytes from the start, as decoded in the file's encoding: a code unit of
// zero in UTF-16 or UTF-32), when asked to look.
struct xmlFileFacts {
    std::optional<fileIdentity> source;
    std::uint64_t bytes = 0;
    std::optional<std::uint64_t> firstNul;
};

// Reads a regular file whole into the document, parsed in place with
// automatic encoding detection. The file is opened without waiting (a
// named pipe would otherwise block until someone writes to it) and
// anything that is not a regular file (a folder, a pipe, a device) is
// refused before a byte is read; so is a file larger than
// options.maxBytes (readFailed, its size in facts.bytes).
//
// The files are outside input, and the defaults keep them harmless: a
// DOCTYPE is skipped, so no entity it declares is ever defined, and only the
// five predefined entities and character references are decoded; nothing is
// fetched from anywhere; parsing and freeing the document take no stack
// however deep the elements nest; the file is held in memory once.
//
// A missing file, one that is not a regular file, a read error, malformed
// XML or a file without any element gives the cause; a not well-formed
// file's cause holds the parser's description and the byte offset where it
// stopped.
//
// A caller may add pugixml flags that change only where the document keeps
// what it reads (parse_embed_pcdata) or that keep text outside the root
// element as nodes, so that it can be seen (parse_fragment; a file without
// any element is still refused); the flags that decide what is read, and
// keep the file harmless, stay the defaults.
coreResult parseXmlFile(const std::string& path, pugi::xml_document& document, xmlFileFacts& facts,
                        const xmlReadOptions& options = {});

// Why pugixml could not parse a text, in the reader's language, and where
// (offset bytes from its start): "Start-end tags mismatch at byte 120".
std::string xmlParseFault(pugi::xml_parse_status status, std::uint64_t offset);
