// The Windows API beside the dialog layer. The layer's headers come first:
// windows.h's macros would rewrite their declarations. Its function macros
// that share a name with the layer's members are dropped, so the API is
// called by its W names; its constants have the layer's values and are used
// unqualified. SendMessage and PostMessage stay macros (the controls' macros
// use them): the layer's members of those names are not called here.
#pragma once
#include "ui/app.h"
#include "ui/backend.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/window.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dbt.h>

#undef DrawText
#undef GetWindowText
#undef MessageBox
#undef SetWindowText
#undef TextOut
