/*
 * Reads a private-profile file into lines and writes it back. parse detects the encoding from a
 * byte-order mark, defaulting to ANSI text in the given code page, and split_lines stores each
 * line's decoded text together with its exact bytes. serialize reuses the bytes of every line that
 * still has them and encodes only the lines that set_line or insert_line left empty, in the file's
 * own encoding and newline. load and save wrap these steps around reading the whole file and
 * replacing it.
 */
#include "profile_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "code_page.h"
#include "platform/files.h"
#include "platform/os.h"

namespace sim::profile_file {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

// Reads little-endian 16-bit units and ignores a final odd byte. A high surrogate followed by a
// low one becomes one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
// Unpaired surrogates are kept as they are.
std::wstring decode_utf16le(std::string_view bytes) {
  std::wstring text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      char32_t low = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    text.push_back(static_cast<wchar_t>(unit));
  }
  return text;
}

void append_utf16le_unit(std::string& out, std::uint32_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

std::string encode_utf16le(std::wstring_view text) {
  std::string out;
  for (wchar_t ch : text) {
    auto code = static_cast<std::uint32_t>(ch);
    // Example: 0x1F600 less 0x10000 is 0xF600, which gives the units 0xD800 + 0x3D and 0xDC00 +
    // 0x200.
    if (code >= 0x10000) {
      code -= 0x10000;
      append_utf16le_unit(out, 0xD800 + (code >> 10));
      append_utf16le_unit(out, 0xDC00 + (code & 0x3FF));
    } else {
      append_utf16le_unit(out, code);
    }
  }
  return out;
}

std::wstring decode(std::string_view bytes, const File& file) {
  switch (file.encoding) {
    case Encoding::Utf16Le: return decode_utf16le(bytes);
    case Encoding::Utf8: return platform::os::from_utf8(bytes);
    case Encoding::Ansi: break;
  }
  // ANSI text goes through the file's code page, as recorded at read time or set for a new file.
  return code_page::to_wide(bytes, file.code_page);
}

std::string encode(std::wstring_view text, const File& file) {
  switch (file.encoding) {
    case Encoding::Utf16Le: return encode_utf16le(text);
    case Encoding::Utf8: return platform::os::to_utf8(text);
    case Encoding::Ansi: break;
  }
  return code_page::from_wide(text, file.code_page);
}

// A character below 0x80 as the encoding stores it, without asking the code page.
std::string ascii(char ch, Encoding encoding) {
  return encoding == Encoding::Utf16Le ? std::string{ch, '\0'} : std::string(1, ch);
}

// Where the line that starts at `from` ends: at its CR or LF, else at the
// last whole code unit of the body.
std::size_t line_end(std::string_view body, std::size_t from, Encoding encoding) {
  if (encoding != Encoding::Utf16Le) return std::min(body.find_first_of("\r\n", from), body.size());
  std::size_t end = from;
  while (end + 2 <= body.size() && !((body[end] == '\r' || body[end] == '\n') && body[end + 1] == '\0')) end += 2;
  return end;
}

// Splits the body into lines at CR LF, LF or a lone CR (one byte, or one UTF-16
// code unit each), as Windows reads them.
void split_lines(std::string_view body, File& file) {
  // The width of one code unit in bytes, so offsets step by 2 in UTF-16.
  const std::size_t unit = file.encoding == Encoding::Utf16Le ? 2 : 1;
  const std::string feed = ascii('\n', file.encoding);
  const std::string carriage_return = ascii('\r', file.encoding);
  bool newline_known = false;
  std::size_t start = 0;
  while (start < body.size()) {
    const std::size_t end = line_end(body, start, file.encoding);
    std::size_t next = body.size();
    std::wstring_view newline;
    // Only a line followed by a terminator has a newline; the last line may have none, and then it
    // runs to the end of the body.
    if (end + unit <= body.size()) {
      const bool crlf = body.substr(end, unit) == carriage_return && body.substr(end + unit, unit) == feed;
      newline = crlf ? L"\r\n" : body.substr(end, unit) == feed ? L"\n" : L"\r";
      // CR LF advances by two units; in UTF-16, a CR LF at end puts next at end + 4.
      next = end + unit * newline.size();
    }
    // The first terminator found sets the newline used for lines written later; a file with no
    // terminator keeps the CR LF default.
    if (!newline.empty() && !newline_known) {
      file.newline = newline;
      newline_known = true;
    }
    // text is decoded without the terminator while bytes keep it. An empty body gives no lines,
    // and a final terminator adds no empty line.
    file.lines.push_back({decode(body.substr(start, end - start), file),
                          std::string(body.substr(start, next - start))});
    start = next;
  }
}

bool ends_with_newline(const std::string& bytes, Encoding encoding) {
  // Only the last code unit is checked, so a line ending in either CR or LF counts as terminated.
  for (const char ch : {'\n', '\r'}) {
    const std::string end = ascii(ch, encoding);
    if (bytes.size() >= end.size() && bytes.compare(bytes.size() - end.size(), end.size(), end) == 0) return true;
  }
  return false;
}

}  // namespace

File parse(std::string_view bytes, std::uint32_t code_page) {
  File file;
  file.code_page = code_page;
  std::string_view body = bytes;
  // Without a mark the file is taken as ANSI, even when its bytes are UTF-8.
  if (body.starts_with(kUtf16LeBom)) {
    file.encoding = Encoding::Utf16Le;
    file.bom = kUtf16LeBom;
  } else if (body.starts_with(kUtf8Bom)) {
    file.encoding = Encoding::Utf8;
    file.bom = kUtf8Bom;
  }
  body.remove_prefix(file.bom.size());
  // An odd UTF-16 body is marked torn, and both save and write_key refuse such a file.
  file.torn = file.encoding == Encoding::Utf16Le && body.size() % 2 != 0;
  split_lines(body, file);
  return file;
}

std::string serialize(File& file) {
  std::string out = file.bom;
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    Line& line = file.lines[i];
    // Empty bytes mark a new or changed line. Its encoding is stored back in the line, which is
    // why serialize takes the File by non-const reference.
    if (line.bytes.empty()) line.bytes = encode(line.text + file.newline, file);
    // A last line without terminator gets one once another line follows it.
    if (i + 1 < file.lines.size() && !ends_with_newline(line.bytes, file.encoding))
      line.bytes += encode(file.newline, file);
    out += line.bytes;
  }
  return out;
}

std::optional<File> load(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream read;
  read << in.rdbuf();
  // The whole file is read in binary, so line terminators and marks reach parse untouched.
  return parse(std::move(read).str(), platform::os::ansi_code_page());
}

bool save(const std::filesystem::path& path, File& file) {
  if (file.torn) return false;
  // replace_whole's result counts as failure when it is true, so save reports success only when
  // that result is false.
  return !platform::files::replace_whole(path, serialize(file));
}

void set_line(File& file, std::size_t index, std::wstring text) {
  // Clearing the bytes makes serialize encode the new text with the file's newline.
  file.lines[index] = {std::move(text), {}};
}

void insert_line(File& file, std::size_t index, std::wstring text) {
  // index may equal the line count, which appends the line.
  file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(index), Line{std::move(text), {}});
}

}  // namespace sim::profile_file
