// The program's resources: resource.h, the dialog templates in dialogs/ and
// the image table (*.rc beside resource.h), read once from one folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/resource_script.h"

namespace ui::resources {

// The folder that holds resource.h. Default: $VELMORA_RESOURCES, else
// "resources" beside the running program. Setting it drops what was loaded.
void SetDirectory(const std::filesystem::path& dir);
std::filesystem::path Directory();

// Loaded on first use. Templates that fail to parse are left out and their
// errors kept; everything else stays usable.
const DialogTemplate* Dialog(int id);
std::vector<int> DialogIds();
const std::vector<ParseError>& Errors();
// The error that keeps dialog `id` from loading, if it is one of Errors().
std::optional<std::string> DialogError(int id);
std::optional<long> Symbol(const std::string& name);
std::optional<std::filesystem::path> ImageFile(ImageEntry::Type type, int id);

}  // namespace ui::resources
