// The machine hive through the registry API. Keys, value names and binary or
// string data are 8-bit text in the ANSI code page, as the library's callers
// expect; set_string and get_string speak UTF-8 through the wide API.
// Every key is in the 64-bit view, from the i386 build too: the drivers, the
// pen input of Windows and the x86-64 programs read the keys the suite writes
// there, not in the 32-bit view that Windows gives an i386 program by default.
#include <windows.h>

#include "platform/registry.h"
#include "wide_text.h"

namespace platform::registry {
namespace {

// Paths are relative to the hive; Windows refuses one that starts with a
// backslash, and so does this backend, whatever the system below says.
bool bad_path(std::string_view path) { return path.starts_with('\\'); }

constexpr REGSAM kView = KEY_WOW64_64KEY;

class Key {
 public:
  Key(std::string_view path, REGSAM access) {
    status_ = bad_path(path) ? ERROR_BAD_PATHNAME
                             : RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(path).c_str(), 0, access | kView, &key_);
  }
  ~Key() {
    if (status_ == ERROR_SUCCESS) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  LSTATUS status() const { return status_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  LSTATUS status_ = ERROR_INVALID_HANDLE;
};

Status key_status(LSTATUS error) {
  switch (error) {
    case ERROR_SUCCESS: return Status::Ok;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return Status::KeyMissing;
    case ERROR_ACCESS_DENIED: return Status::AccessDenied;
    case ERROR_BAD_PATHNAME: return Status::BadPath;
    default: return Status::Error;
  }
}

Status value_status(LSTATUS error) {
  switch (error) {
    case ERROR_SUCCESS: return Status::Ok;
    case ERROR_FILE_NOT_FOUND: return Status::ValueMissing;
    case ERROR_MORE_DATA: return Status::BufferTooSmall;
    case ERROR_ACCESS_DENIED: return Status::AccessDenied;
    default: return Status::Error;
  }
}

Type type_of(DWORD type) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: return Type::String;
    case REG_DWORD: return Type::Dword;
    default: return Type::Binary;
  }
}

}  // namespace

Status open_key(std::string_view key) { return key_status(Key(key, KEY_READ).status()); }

Status create_key(std::string_view key) {
  // Wine makes A\B of a path with an empty component; Windows refuses it, and so does this backend.
  if (bad_create_path(key)) return Status::BadPath;
  HKEY created = nullptr;
  const LSTATUS error = RegCreateKeyExA(HKEY_LOCAL_MACHINE, std::string(key).c_str(), 0, nullptr, 0,
                                       KEY_READ | KEY_WRITE | kView, nullptr, &created, nullptr);
  if (error == ERROR_SUCCESS) RegCloseKey(created);
  return key_status(error);
}

QueryResult query(std::string_view key, std::string_view name) {
  const Key k(key, KEY_QUERY_VALUE);
  if (k.status() != ERROR_SUCCESS) return {key_status(k.status()), {}};
  const std::string value_name(name);
  for (;;) {
    DWORD type = 0, size = 0;
    LSTATUS error = RegQueryValueExA(k.get(), value_name.c_str(), nullptr, &type, nullptr, &size);
    if (error != ERROR_SUCCESS) return {value_status(error), {}};
    QueryResult result{Status::Ok, {type_of(type), std::vector<std::uint8_t>(size)}};
    error = RegQueryValueExA(k.get(), value_name.c_str(), nullptr, &type, result.value.data.data(), &size);
    if (error == ERROR_MORE_DATA) continue;  // the value grew between the two reads
    if (error != ERROR_SUCCESS) return {value_status(error), {}};
    result.value.data.resize(size);
    return result;
  }
}

Status query_into(std::string_view key, std::string_view name, std::span<std::uint8_t> buffer, std::size_t& size,
                  Type* type) {
  const Key k(key, KEY_QUERY_VALUE);
  if (k.status() != ERROR_SUCCESS) return key_status(k.status());
  DWORD value_type = 0;
  auto value_size = static_cast<DWORD>(buffer.size());
  const LSTATUS error =
      RegQueryValueExA(k.get(), std::string(name).c_str(), nullptr, &value_type, buffer.data(), &value_size);
  if (error != ERROR_SUCCESS && error != ERROR_MORE_DATA) return value_status(error);
  size = value_size;
  if (type) *type = type_of(value_type);
  return value_status(error);
}

Status set(std::string_view key, std::string_view name, Type type, std::span<const std::uint8_t> data) {
  const Key k(key, KEY_SET_VALUE);
  if (k.status() != ERROR_SUCCESS) return key_status(k.status());
  // The system adds the terminator a caller left out of a string only when
  // the byte after the data happens to be zero; it is added here always.
  std::vector<std::uint8_t> bytes(data.begin(), data.end());
  if (type == Type::String && !bytes.empty() && bytes.back() != 0) bytes.push_back(0);
  return value_status(RegSetValueExA(k.get(), std::string(name).c_str(), 0, static_cast<DWORD>(type), bytes.data(),
                                     static_cast<DWORD>(bytes.size())));
}

Status set_dword(std::string_view key, std::string_view name, std::uint32_t value) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  return set(key, name, Type::Dword, bytes);
}

Status set_string(std::string_view key, std::string_view name, std::string_view value) {
  const Key k(key, KEY_SET_VALUE);
  if (k.status() != ERROR_SUCCESS) return key_status(k.status());
  const std::wstring text = win32::wide(value);
  return value_status(RegSetValueExW(k.get(), win32::wide(name).c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
}

std::optional<std::uint32_t> get_dword(std::string_view key, std::string_view name) {
  const auto result = query(key, name);
  if (result.status != Status::Ok || result.value.type != Type::Dword || result.value.data.size() != 4)
    return std::nullopt;
  const auto& b = result.value.data;
  return static_cast<std::uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

std::optional<std::string> get_string(std::string_view key, std::string_view name) {
  const Key k(key, KEY_QUERY_VALUE);
  if (k.status() != ERROR_SUCCESS) return std::nullopt;
  const std::wstring value_name = win32::wide(name);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(k.get(), value_name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(k.get(), value_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return win32::utf8(text.c_str());  // up to the first zero
}

Status delete_value(std::string_view key, std::string_view name) {
  const Key k(key, KEY_SET_VALUE);
  if (k.status() != ERROR_SUCCESS) return key_status(k.status());
  return value_status(RegDeleteValueA(k.get(), std::string(name).c_str()));
}

Status delete_key(std::string_view key) {
  if (bad_path(key)) return Status::BadPath;
  const std::wstring path = win32::wide(key);
  // The tree is emptied through a key opened in the view; a path relative to
  // the hive would go to the caller's default view.
  HKEY tree = nullptr;
  LSTATUS error = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0,
                                DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE | kView, &tree);
  if (error != ERROR_SUCCESS) return key_status(error);
  error = RegDeleteTreeW(tree, nullptr);
  RegCloseKey(tree);
  if (error != ERROR_SUCCESS) return key_status(error);
  const LSTATUS left = RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), kView, 0);
  return left == ERROR_FILE_NOT_FOUND ? Status::Ok : key_status(left);
}

std::optional<std::vector<std::string>> value_names(std::string_view key) {
  const Key k(key, KEY_QUERY_VALUE);
  if (k.status() != ERROR_SUCCESS) return std::nullopt;
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    char name[16384];
    DWORD length = sizeof name;
    const LSTATUS error = RegEnumValueA(k.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (error == ERROR_NO_MORE_ITEMS) return names;
    if (error != ERROR_SUCCESS) return std::nullopt;
    names.emplace_back(name, length);
  }
}

}  // namespace platform::registry
