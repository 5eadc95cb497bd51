// Getters and setters of the active resistive controller, by panel index.
#include "ResAccess.h"

#include "ResGuard.h"
#include "ServiceAnswer.h"
#include "platform/os.h"

// One slot more than kResParamCount, all zero until something fills them.
std::int32_t ResTouchParams[kResParamCount + 1] = {};

namespace {

// Milliseconds given to AwaitServiceAnswer after SetReportModeByIndex sends the sound-update
// message.
constexpr std::uint32_t kScanWaitMs = 1000;
// Pause in milliseconds after each edge write, taken before the setter reports 1.
constexpr std::uint32_t kEdgeSettleMs = 100;

// The value is narrowed to unsigned short, so 70000 becomes 4464; 0 is the fallback given to
// guarded_call.
template <class Setter>
int set_edge(int i, int v, Setter setter) {
  return guarded_call(i, 0, [&](RESHANDLE h) {
    setter(h, static_cast<unsigned short>(v));
    platform::os::sleep_ms(kEdgeSettleMs);
    return 1;
  });
}

// -1L as the fallback keeps guarded_call's fallback and the lambda's result both of type long.
template <class Getter>
long get_edge(int i, Getter getter) {
  return guarded_call(i, -1L, [&](RESHANDLE h) { return static_cast<long>(getter(h)); });
}

}  // namespace

// The braces reject a narrowing conversion at compile time, so this builds only while
// GetReportMode's type fits in int.
int GetReportModeByIndex(int i) { return guarded_call(i, -1, [](RESHANDLE h) { return int{GetReportMode(h)}; }); }

int SetReportModeByIndex(int i, int v) {
  return guarded_call(i, 0, [v](RESHANDLE h) {
    SetReportMode(h, static_cast<unsigned short>(v));
    // The sound-update message goes out only after the new mode is written.
    AwaitServiceAnswer(SendUpdateSoundMsg(), kScanWaitMs);
    return 1;
  });
}

int GetRightClickCountByIndex(int i) {
  return guarded_call(i, 0, [](RESHANDLE h) { return int{GetRightClickCount(h)}; });
}

int SetRightClickCountByIndex(int i, int v) {
  // Comma expression: the setter's result is dropped and the lambda yields 1.
  return guarded_call(i, 0, [v](RESHANDLE h) { return SetRightClickCount(h, static_cast<unsigned short>(v)), 1; });
}

int GetAutoSetHidModeByIndex(int i) {
  // Any non-zero answer becomes 1.
  return guarded_call(i, 0, [](RESHANDLE h) { return ChkAutoSetHidMode(h) != 0 ? 1 : 0; });
}

unsigned GetRightCountUnitByIndex(int i) {
  return guarded_call(i, 0u, [](RESHANDLE h) { return GetRightCountUnit(h); });
}

int GetReportIDByIndex(int i) { return guarded_call(i, -1, [](RESHANDLE h) { return int{GetReportID(h)}; }); }

int SetReportIDByIndex(int i, int v) {
  return guarded_call(i, 0, [v](RESHANDLE h) { return SetReportID(h, static_cast<unsigned short>(v)), 1; });
}

int GetRotationByIndex(int i) { return guarded_call(i, -1, [](RESHANDLE h) { return int{GetRotation(h)}; }); }

int SetRotationByIndex(int i, int v) {
  return guarded_call(i, 0, [v](RESHANDLE h) { return SetRotation(h, static_cast<unsigned short>(v)), 1; });
}

int GetScreenNumberByIndex(int i) { return guarded_call(i, -1, [](RESHANDLE h) { return int{GetScreenNumber(h)}; }); }

int GetAutoRightByIndex(int i) { return guarded_call(i, -1, [](RESHANDLE h) { return GetAutoRight(h); }); }

int SetAutoRightByIndex(int i, int v) {
  return guarded_call(i, 0, [v](RESHANDLE h) { return SetAutoRight(h, static_cast<unsigned short>(v)), 1; });
}

// The four edge getters and four setters differ only in the library function passed to the
// helpers.
long GetRightEdgeByIndex(int i) { return get_edge(i, GetRightEdge); }
long GetLeftEdgeByIndex(int i) { return get_edge(i, GetLeftEdge); }
long GetDownEdgeByIndex(int i) { return get_edge(i, GetDownEdge); }
long GetUpEdgeByIndex(int i) { return get_edge(i, GetUpEdge); }
int SetRightEdgeByIndex(int i, int v) { return set_edge(i, v, SetRightEdge); }
int SetLeftEdgeByIndex(int i, int v) { return set_edge(i, v, SetLeftEdge); }
int SetDownEdgeByIndex(int i, int v) { return set_edge(i, v, SetDownEdge); }
int SetUpEdgeByIndex(int i, int v) { return set_edge(i, v, SetUpEdge); }
