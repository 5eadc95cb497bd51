/*
 * Loads a resource directory once and caches the result until the directory changes. A load reads
 * the symbol header "resource.h" and parses each ".rc" script in the "dialogs" subfolder as one
 * dialog. It then reads each ".rc" in the directory itself as an image table. Every public
 * accessor takes g_mutex and goes through Get, which builds the Loaded snapshot on first use.
 * SetDirectory drops that snapshot, so the next query reloads from the new place.
 */
#include "ui/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/process.h"
#include "script_lexer.h"

namespace ui::resources {

namespace {

// One complete load result; a failed step leaves the later maps empty and explains itself in
// errors.
struct Loaded {
  Symbols symbols;
  std::map<int, DialogTemplate> dialogs;
  std::vector<ParseError> errors;
  std::map<int, std::string> failed_dialogs;  // id named in a script that did not parse
  // Keyed by (image type, id); the path is the table's file name joined onto the resource
  // directory.
  std::map<std::pair<ImageEntry::Type, int>, std::filesystem::path> images;
};

// Guards g_dir and g_loaded; Get relies on its caller already holding it.
std::mutex g_mutex;
std::optional<std::filesystem::path> g_dir;
std::optional<Loaded> g_loaded;

// A non-empty VELMORA_RESOURCES wins; otherwise "resources" beside the executable, or a relative
// "resources" when the executable path is unknown.
std::filesystem::path DefaultDirectory() {
  if (const char* env = std::getenv("VELMORA_RESOURCES"); env && *env) return env;
  const auto exe = platform::process::own_path();
  return exe.empty() ? std::filesystem::path("resources") : exe.parent_path() / "resources";
}

// Reads the whole file as raw bytes; nullopt only when it cannot be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Non-recursive; the error_code overload makes a missing directory yield an empty list instead of
// throwing. Sorting fixes the load order, so duplicate handling and error order are repeatable.
std::vector<std::filesystem::path> ScriptsIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".rc") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The id of "NAME DIALOGEX" in a script, found without parsing the rest.
std::optional<int> NamedDialog(std::string_view text, const Symbols& symbols) {
  // Directives are dropped, so a "#define" line cannot be mistaken for the dialog's name. The
  // first token followed by DIALOG or DIALOGEX decides, whether it is a literal id or a known
  // symbol; an unknown symbol keeps the scan going.
  auto lexed = script::Lex(text, false);
  const auto& t = lexed.tokens;
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i + 1].text == "DIALOGEX" || t[i + 1].text == "DIALOG") {
      if (t[i].kind == script::TokenKind::Number) return static_cast<int>(t[i].number);
      if (auto v = symbols.Lookup(t[i].text)) return static_cast<int>(*v);
    }
  return std::nullopt;
}

// A missing or bad header stops the load with no dialogs or images, since every script needs its
// symbols.
Loaded Load(const std::filesystem::path& dir) {
  Loaded out;
  auto header = dir / "resource.h";
  auto text = ReadFile(header);
  if (!text) {
    out.errors.push_back({header.string(), 0, "cannot read the resource header"});
    return out;
  }
  auto symbols = ParseSymbols(*text, header.string());
  if (!symbols.ok()) {
    out.errors.push_back(symbols.error);
    return out;
  }
  out.symbols = std::move(*symbols.value);
  for (const auto& file : ScriptsIn(dir / "dialogs")) {
    // An unreadable script is parsed as empty text, so it is reported through the parser's own
    // error.
    auto text = ReadFile(file).value_or("");
    auto parsed = ParseDialog(text, file.string(), out.symbols);
    if (!parsed.ok()) {
      out.errors.push_back(parsed.error);
      // A failed script is listed under its id only when the light NamedDialog scan can still
      // resolve that id.
      if (auto id = NamedDialog(text, out.symbols)) out.failed_dialogs[*id] = parsed.error.Text();
    } else if (out.dialogs.count(parsed.value->id)) {
      out.errors.push_back({file.string(), 1, "dialog id " + std::to_string(parsed.value->id) + " is used twice"});
    } else {
      out.dialogs.emplace(parsed.value->id, std::move(*parsed.value));
    }
  }
  for (const auto& file : ScriptsIn(dir)) {
    auto parsed = ParseImageTable(ReadFile(file).value_or(""), file.string(), out.symbols);
    if (!parsed.ok()) {
      out.errors.push_back(parsed.error);
      continue;
    }
    // A later table or entry with the same (type, id) replaces an earlier one.
    for (const auto& e : *parsed.value) out.images[{e.type, e.id}] = dir / e.file;
  }
  return out;
}

// Loads at most once per directory setting; a load that produced only errors is cached like any
// other.
const Loaded& Get() {
  if (!g_loaded) g_loaded = Load(g_dir ? *g_dir : DefaultDirectory());
  return *g_loaded;
}

}  // namespace

void SetDirectory(const std::filesystem::path& dir) {
  std::lock_guard lock(g_mutex);
  g_dir = dir;
  // Clearing the cache also destroys the templates earlier Dialog() pointers refer to.
  g_loaded.reset();
}

std::filesystem::path Directory() {
  std::lock_guard lock(g_mutex);
  // Answers without triggering a load.
  return g_dir ? *g_dir : DefaultDirectory();
}

const DialogTemplate* Dialog(int id) {
  std::lock_guard lock(g_mutex);
  const auto& d = Get().dialogs;
  auto it = d.find(id);
  // The pointer refers into the cached map and lives until the next SetDirectory.
  return it == d.end() ? nullptr : &it->second;
}

std::vector<int> DialogIds() {
  std::lock_guard lock(g_mutex);
  std::vector<int> ids;
  // Ids come out ascending because the map is ordered.
  for (const auto& [id, d] : Get().dialogs) ids.push_back(id);
  return ids;
}

const std::vector<ParseError>& Errors() {
  std::lock_guard lock(g_mutex);
  return Get().errors;
}

// Gives a message only for scripts that failed to parse and whose id NamedDialog could resolve.
std::optional<std::string> DialogError(int id) {
  std::lock_guard lock(g_mutex);
  const auto& failed = Get().failed_dialogs;
  auto it = failed.find(id);
  if (it == failed.end()) return std::nullopt;
  return it->second;
}

std::optional<long> Symbol(const std::string& name) {
  std::lock_guard lock(g_mutex);
  return Get().symbols.Lookup(name);
}

std::optional<std::filesystem::path> ImageFile(ImageEntry::Type type, int id) {
  std::lock_guard lock(g_mutex);
  const auto& images = Get().images;
  auto it = images.find({type, id});
  if (it == images.end()) return std::nullopt;
  return it->second;
}

}  // namespace ui::resources
