// Device-node status, removal, state changes, re-enumeration and pending
// installations, through the configuration manager and the class installers.
#include <windows.h>
#include <cfgmgr32.h>
#include <setupapi.h>

#include "device_info_set.h"
#include "platform/devices.h"
#include "wide_text.h"
#include "wow64.h"

namespace platform::devices {
namespace {

CmResult result_of(CONFIGRET result) {
  switch (result) {
    case CR_SUCCESS: return CmResult::Success;
    case CR_NO_SUCH_DEVNODE: return CmResult::NoSuchDevnode;
    case CR_NO_SUCH_VALUE: return CmResult::NoSuchValue;
    default: return CmResult::Failure;
  }
}

}  // namespace

NodeStatus node_status(std::string_view instance_id) {
  std::wstring id = win32::wide(instance_id);
  DEVINST node = 0;
  const CONFIGRET located = CM_Locate_DevNodeW(&node, id.data(), CM_LOCATE_DEVNODE_NORMAL);
  if (located != CR_SUCCESS) return {result_of(located), 0, 0};
  ULONG status = 0, problem = 0;
  const CONFIGRET result = CM_Get_DevNode_Status(&status, &problem, node, 0);
  return {result_of(result), status, problem};
}

// The class installer removes the node everywhere (DI_REMOVEDEVICE_GLOBAL),
// as its remove parameters say. A system that takes no class-install
// parameters (Wine) removes it with the installer's default, which is the same.
bool remove(std::string_view instance_id) {
  if (win32::refused_in_wow64("remove a device")) return false;
  win32::OpenedDevice opened(instance_id);
  if (!opened.found()) return false;
  SP_REMOVEDEVICE_PARAMS params{};
  params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
  params.ClassInstallHeader.InstallFunction = DIF_REMOVE;
  params.Scope = DI_REMOVEDEVICE_GLOBAL;
  SetupDiSetClassInstallParamsW(opened.set().get(), &opened.device(), &params.ClassInstallHeader, sizeof params);
  return SetupDiCallClassInstaller(DIF_REMOVE, opened.set().get(), &opened.device());
}

bool change_state(std::string_view instance_id, StateChange change, Scope scope) {
  if (win32::refused_in_wow64("enable or disable a device")) return false;
  win32::OpenedDevice opened(instance_id);
  if (!opened.found()) return false;
  SP_PROPCHANGE_PARAMS params{};
  params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
  params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
  params.StateChange = static_cast<DWORD>(change);  // DICS_ENABLE, DICS_DISABLE, DICS_PROPCHANGE
  params.Scope = scope == Scope::Global ? DICS_FLAG_GLOBAL : DICS_FLAG_CONFIGSPECIFIC;
  return SetupDiSetClassInstallParamsW(opened.set().get(), &opened.device(), &params.ClassInstallHeader,
                                       sizeof params) &&
         SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, opened.set().get(), &opened.device());
}

bool reenumerate_root() {
  DEVINST root = 0;
  return CM_Locate_DevNodeW(&root, nullptr, CM_LOCATE_DEVNODE_NORMAL) == CR_SUCCESS &&
         CM_Reenumerate_DevNode(root, 0) == CR_SUCCESS;
}

PendingResult wait_for_installations(std::uint32_t wait_ms) {
  // Exported by the configuration manager but declared in no MinGW header; the
  // library is loaded once for the process and stays.
  using WaitNoPending = DWORD(WINAPI*)(DWORD);
  static const WaitNoPending wait = [] {
    const HMODULE library = LoadLibraryExW(L"cfgmgr32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return library ? reinterpret_cast<WaitNoPending>(
                         reinterpret_cast<void*>(GetProcAddress(library, "CMP_WaitNoPendingInstallEvents")))
                   : nullptr;
  }();
  if (!wait) return PendingResult::Failed;
  switch (wait(wait_ms)) {
    case WAIT_OBJECT_0: return PendingResult::Idle;
    case WAIT_TIMEOUT: return PendingResult::StillPending;
    default: return PendingResult::Failed;
  }
}

}  // namespace platform::devices
