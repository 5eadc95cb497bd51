// The tool's strings, from the STRINGTABLE of capscreenmap.rc in the
// resource folder.
#pragma once
#include <cstddef>
#include <string>

namespace screenmap {

// String `id`, cut to fit a buffer of `buffer_chars` characters with its
// terminating zero; empty when the table or the string is missing.
std::wstring LoadResourceString(int id, std::size_t buffer_chars);

}  // namespace screenmap
