#pragma once

#include <string>
#include <string_view>

#include "model/coreResult.h"
#include "model/fileIdentity.h"

// Saves content whole as destination, by the rules of every save
// (stagedFile): written into a private folder beside the destination and
// renamed over it only once complete, never over one of loadedFiles. A new
// file gets the permissions any new file of the user gets (0644 under the
// usual umask 022), a replaced one keeps its own.
coreResult saveWholeFile(const std::string& destination, std::string_view content, const sourceFiles& loadedFiles);
