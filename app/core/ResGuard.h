// The guarded call: a valid index, an open handle, then the work inside the
// service bracket; otherwise the failure value and no bracket.
#pragma once
#include "reslib/reslib.h"

template <class Result, class Work>
Result guarded_call(int i, Result failure, Work&& work) {
  if (i < 0 || GetTouchPanels() < i + 1) return failure;
  const RESHANDLE h = OpenController(i);
  if (h == RESLIB_INVALID_HANDLE) return failure;
  SkipServicePnp();
  const Result result = work(h);
  EnterServicePnp();
  return result;
}
