// The system control that stands for each control of the layer: its class
// and styles, and bringing its state (text, check, items, range, position,
// rows) up to the layer's.
#pragma once
#include <map>
#include <vector>

#include "windows_api.h"

namespace ui::win32 {

struct NativeClass {
  const wchar_t* name = nullptr;  // nullptr: the backend's own canvas window
  DWORD style = 0;
  DWORD ex_style = 0;
};

// How a window is made natively. Canvas windows keep only the general
// window styles: the layer draws everything else of them.
NativeClass NativeClassOf(const Window& window);

// Image lists made from the layer's, kept while their images stay the same.
class ImageLists {
 public:
  ImageLists() = default;
  ImageLists(const ImageLists&) = delete;
  ImageLists& operator=(const ImageLists&) = delete;
  ~ImageLists();
  HIMAGELIST For(const ImageList* images);

 private:
  struct Made {
    std::vector<Bitmap> images;
    HIMAGELIST handle = nullptr;
  };
  std::map<const ImageList*, Made> made_;
};

// Brings the native control's kind-specific state up to the layer's. Nothing
// is sent for what already matches, so an unchanged control is not redrawn.
// A trackbar the user holds keeps its thumb.
void SyncControlState(Control& control, HWND hwnd, ImageLists& images);

// The colours the page's custom draw gives a list cell (NM_CUSTOMDRAW).
LRESULT CustomDrawList(ListView& list, NMLVCUSTOMDRAW& draw);

}  // namespace ui::win32
